#pragma once

void draw_main_screen();
void tick_animations();
void capture_backdrop();
// The first step of every dialog's frame: the screen cleared to the
// background colour and the backdrop copied onto it whole. The screen is left
// as the destination.
void draw_backdrop();
