/*
 * Declares the count dialog that reads a signed count of up to three digits.
 */
#pragma once

#include <cstdint>

#include "platform/rt_table.h"

struct CountDialogState {
  /* Slots 1 to 3 hold the digits in typing order; -1 marks an empty slot. */
  RtArray<int8_t, 0, 3> count_digits{"count_digits"};
  int8_t count_sign = 0;
};

extern CountDialogState count_dialog;

float ask_use_count(float category);
void draw_count_dialog(float category, float sign, float next_digit_pos, float blink_counter);
