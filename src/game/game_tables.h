// The game's constant data: requirements, caps, transitions, EXP per use,
// move counts, names and button sequences, and character 7's starting preset.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt_table.h"

struct GameTables {
  RtArray2<int16_t, 0, 13, 0, 7> move_requirement;   // move slot, category
  RtArray2<int16_t, 0, 7, 0, 7> category_exp_cap;    // character, category
  RtArray2<int8_t, 0, 7, 0, 3> category_transition;  // previous category, button
  RtArray<int8_t, 0, 7> exp_per_use;                 // character
  RtArray<int8_t, 0, 7> move_count;                  // character
  RtArray<std::string, 0, 9> digit_text;
  RtArray<std::string, 0, 7> category_label;         // category
  RtArray2<float, 0, 13, 0, 5> move_input;           // move slot, step
  RtArray2<std::string, 0, 7, 0, 13> move_name;      // character, move slot
};

extern GameTables game;

void init_move_tables();
void preset_late_character();
