/*
 * Declares the turn dialog and its recorded buttons.
 */
#pragma once

#include <cstdint>

#include "platform/rt_table.h"

struct TurnDialogState {
  /* Slots 1 to 7 hold buttons 1 to 3; the first 0 ends them. */
  RtArray<int8_t, 0, 7> turn_buttons{"turn_buttons"};
};

extern TurnDialogState turn_dialog;

float input_turn(float first_button);
void draw_turn_dialog(float points_used);
