/*
 * The main screen's drawing, and its animation step, which prompts also run every frame.
 */
#pragma once

void draw_main_screen();
void tick_animations();
