/*
 * Declares the controls screen, its drawing and help pages, and bind_control, which also sets the
 * Shift twin of controls 1 to 7.
 */
#pragma once

#include <cstdint>

#include "game/point.h"
#include "platform/rt_table.h"

struct HighlightState {
  RtArray<PointXY, 0, 2> highlight_rect{"highlight_rect"};  // 1 top-left, 2 bottom-right
  RtArray<PointXY, 0, 2> highlight_target{"highlight_target"};
  // Set to 191, stepping by -4, at each pass of the controls screen's key loop.
  int16_t highlight_pulse = 0;
  int8_t highlight_pulse_step = 0;
};

extern HighlightState highlight;

void controls_screen();
void bind_control(float control, float key);
void draw_controls_screen(float cursor, float editing, float reset_prompt);
void show_help();
