// The game's constant data: requirements, caps, transitions, EXP per use,
// move counts, names and button sequences, and character 7's starting preset.
#pragma once

#include <cstdint>
#include <string>

#include "game/index_origins.h"
#include "platform/rt_table.h"

struct GameTables {
  // move slot, category
  RtArray2<int16_t, 0, 13, 0, 7> move_requirement{"move_requirement", kFromNextMove};
  // character, category
  RtArray2<int16_t, 0, 7, 0, 7> category_exp_cap{"category_exp_cap", kFromSelectedCharacter};
  // previous category, button
  RtArray2<int8_t, 0, 7, 0, 3> category_transition{"category_transition"};
  RtArray<int8_t, 0, 7> exp_per_use{"exp_per_use", kFromSelectedCharacter};  // character
  RtArray<int8_t, 0, 7> move_count{"move_count", kFromSelectedCharacter};    // character
  RtArray<std::string, 0, 9> digit_text{"digit_text"};
  RtArray<std::string, 0, 7> category_label{"category_label"};  // category
  // move slot, step
  RtArray2<float, 0, 13, 0, 5> move_input{"move_input", kFromNextMove};
  // character, move slot
  RtArray2<std::string, 0, 7, 0, 13> move_name{"move_name", kFromSelectedCharacter, kFromNextMove};
};

extern GameTables game;

void init_move_tables();
void preset_late_character();
