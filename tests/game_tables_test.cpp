/*
 * Pins the shape and sample contents of the tables that init_move_tables fills: move counts and
 * names per character, the requirement and input rows of each slot, category transitions, EXP per
 * use, digit texts, category labels, and caps derived from requirements. A last test checks that
 * preset_late_character writes only character 7's next move, category EXP and first seven learned
 * marks. The fixture rebuilds GameTables for each test, so nothing left from an earlier test leaks
 * in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "tracker/state.h"

namespace {

class GameTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_begin();
    game = GameTables{};
    init_move_tables();
  }
};

TEST_F(GameTablesTest, CapsAreTheLargestRequirementAmongTheCharactersMoves) {
  for (int c = 1; c <= 7; ++c) {
    for (int m = 1; m <= 7; ++m) {
      int largest = 0;
      // Requirements are indexed by slot alone, so a character's cap covers only the first
      // move_count slots of the shared rows.
      for (int slot = 1; slot <= game.move_count(c); ++slot)
        largest = std::max<int>(largest, game.move_requirement(slot, m));
      EXPECT_EQ(game.category_exp_cap(c, m), largest) << "character " << c << " category " << m;
    }
  }
}

TEST_F(GameTablesTest, MoveCountsMatchTheNamedSlots) {
  // Index 0 is no character. Every slot past a character's count, and slot 0, must have an empty
  // name.
  const int expected[8] = {0, 13, 11, 11, 11, 10, 10, 10};
  for (int c = 0; c <= 7; ++c) {
    EXPECT_EQ(game.move_count(c), expected[c]) << "character " << c;
    for (int slot = 0; slot <= 13; ++slot) {
      const bool used = c >= 1 && slot >= 1 && slot <= expected[c];
      EXPECT_EQ(!game.move_name(c, slot).empty(), used) << "character " << c << " slot " << slot;
    }
  }
}

TEST_F(GameTablesTest, MoveNamesAreDistinctAndTrimmed) {
  std::set<std::string> seen;
  for (int c = 1; c <= 7; ++c) {
    for (int slot = 1; slot <= game.move_count(c); ++slot) {
      const std::string& name = game.move_name(c, slot);
      // Names must differ across all characters, not only within one.
      EXPECT_TRUE(seen.insert(name).second) << name;
      EXPECT_NE(name.front(), ' ');
      EXPECT_NE(name.back(), ' ');
    }
  }
  // A few fixed names pin the table rows to their slots.
  EXPECT_EQ(game.move_name(1, 13), "Yamikei");
  EXPECT_EQ(game.move_name(6, 1), "Adams Apple");
  EXPECT_EQ(game.move_name(7, 9), "Reycount");
  EXPECT_EQ(game.move_name(4, 11), "Tornado");
}

TEST_F(GameTablesTest, RequirementRowsAndInputsHaveTheirShape) {
  for (int m = 0; m <= 7; ++m) EXPECT_EQ(game.move_requirement(0, m), 0);
  for (int slot = 1; slot <= 13; ++slot) {
    EXPECT_EQ(game.move_requirement(slot, 0), 0);
    // Every move needs some category 7 EXP, while column 0 of each row stays 0.
    EXPECT_GT(game.move_requirement(slot, 7), 0) << "every move needs category 7, slot " << slot;
    // Buttons 1 to 3 up to a closing 3, then zeros.
    int last = 0;
    // The variable last holds the final nonzero step. A nonzero after a zero finds last behind
    // step - 1 and is reported as a gap.
    for (int step = 1; step <= 5; ++step) {
      const float b = game.move_input(slot, step);
      if (b != 0) {
        EXPECT_EQ(last, step - 1) << "gap in slot " << slot;
        EXPECT_TRUE(b == 1 || b == 2 || b == 3);
        last = step;
      }
    }
    // At least two buttons, the last of them a 3.
    ASSERT_GE(last, 2);
    EXPECT_EQ(game.move_input(slot, last), 3.0f) << "slot " << slot;
    EXPECT_EQ(game.move_input(slot, 0), 0.0f);
  }
  EXPECT_EQ(game.move_input(8, 5), 3.0f);
  EXPECT_EQ(game.move_input(13, 2), 1.0f);
  EXPECT_EQ(game.move_requirement(4, 3), 50);
  EXPECT_EQ(game.move_requirement(13, 7), 430);
}

TEST_F(GameTablesTest, TransitionsAndPerCharacterValues) {
  // Button 3 leads to category 7 from every category.
  for (int prev = 1; prev <= 7; ++prev) EXPECT_EQ(game.category_transition(prev, 3), 7);
  // Button 1 cycles through the first four categories; button 2 reaches 5 or 6.
  const int after1[8] = {0, 2, 3, 4, 1, 2, 3, 1};
  // Index 0 is unused, so 0 fills it.
  const int after2[8] = {0, 6, 5, 6, 5, 6, 5, 5};
  for (int prev = 1; prev <= 7; ++prev) {
    EXPECT_EQ(game.category_transition(prev, 1), after1[prev]) << prev;
    EXPECT_EQ(game.category_transition(prev, 2), after2[prev]) << prev;
  }
  // Per-use EXP by character, 0 for index 0: character 2 gives 3 and character 6 gives 4.
  const int per_use[8] = {0, 1, 3, 2, 3, 3, 4, 1};
  for (int c = 0; c <= 7; ++c) EXPECT_EQ(game.exp_per_use(c), per_use[c]);
}

TEST_F(GameTablesTest, DigitTextsAndCategoryLabels) {
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(game.digit_text(d), std::string(1, static_cast<char>('0' + d)));
  EXPECT_EQ(game.digit_text(0), "0");
  // Compared byte for byte: labels 1 to 4 share one leading byte, 5 and 6 another, and label 7
  // starts with a space.
  const std::string labels[8] = {"",         "\x83" "1", "\x83" "2", "\x83" "3",
                                 "\x83" "4", "\x84" "1", "\x84" "2", " \x85"};
  for (int m = 0; m <= 7; ++m) EXPECT_EQ(game.category_label(m), labels[m]) << m;
}

TEST(PresetTest, WritesItsFifteenValuesAndNothingElse) {
  headless_begin();
  reset_tracker_state();
  // A pattern in every field, so an extra store anywhere shows.
  for (int c = 0; c <= 7; ++c) {
    // Every field gets a nonzero marker first, so any store beyond the expected ones changes a
    // value that the loops below compare.
    progress.next_move(c) = 3;
    progress.ring_bonus(c) = 2;
    for (int m = 0; m <= 7; ++m) {
      progress.category_exp(c, m) = 11;
      progress.last_turn_buttons(c, m) = 1;
      progress.last_turn_counts(c, m) = 4;
    }
    for (int d = 0; d <= 13; ++d) progress.move_learned(c, d) = 5;
  }
  const ProgressState before = progress;
  preset_late_character();

  // Index 0 keeps the marker 11, so the preset writes fifteen values: 7 EXP values, 7 learned
  // marks of -1 and next move 8.
  const int exp[8] = {11, 230, 180, 90, 40, 150, 80, 195};
  for (int c = 0; c <= 7; ++c) {
    EXPECT_EQ(progress.next_move(c), c == 7 ? 8 : 3);
    EXPECT_EQ(progress.ring_bonus(c), before.ring_bonus(c));
    for (int m = 0; m <= 7; ++m) {
      EXPECT_EQ(progress.category_exp(c, m), c == 7 ? exp[m] : 11) << c << "," << m;
      EXPECT_EQ(progress.last_turn_buttons(c, m), 1);
      EXPECT_EQ(progress.last_turn_counts(c, m), 4);
    }
    for (int d = 0; d <= 13; ++d)
      EXPECT_EQ(progress.move_learned(c, d), (c == 7 && d >= 1 && d <= 7) ? -1 : 5) << c << "," << d;
  }
  EXPECT_EQ(progress.current_character, before.current_character);
  EXPECT_TRUE(headless_errors().empty());
  // This test has no fixture, so it clears the tracker state itself for whatever runs next.
  reset_tracker_state();
}

}  // namespace
