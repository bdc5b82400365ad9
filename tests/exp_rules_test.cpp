/*
 * Checks two EXP rules against the built-in game tables. The first is what one use is worth for
 * the selected character, ring included. The second is how count_turn_categories turns a stored
 * last turn's buttons into per-category counts. SetUp gives each test a fresh headless run, reset
 * tracker state and newly built move tables, so no case sees another's values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/exp_rules.h"
#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "tracker/state.h"

namespace {

class ExpRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_begin();
    reset_tracker_state();
    game = GameTables{};
    init_move_tables();
  }
  void TearDown() override { reset_tracker_state(); }
};

TEST_F(ExpRulesTest, UseExpIsBasePlusRing) {
  struct Case {
    int character, ring;
    float exp;
  };
  // The ring adds its own value to the character's base: character 1 gives 1, or 3 with ring 2,
  // and character 6 gives 4, or 6 with the ring.
  for (const Case& k : {Case{1, 0, 1}, Case{1, 2, 3}, Case{6, 2, 6}, Case{6, 0, 4}, Case{3, 2, 4}}) {
    progress.current_character = static_cast<int8_t>(k.character);
    progress.ring_bonus(k.character) = static_cast<int8_t>(k.ring);
    EXPECT_EQ(current_use_exp(), k.exp) << "character " << k.character << " ring " << k.ring;
  }
}

TEST_F(ExpRulesTest, TurnCountsFollowTheTransitions) {
  struct Case {
    std::vector<int> buttons;  // slots 1..7
    std::vector<int> counts;   // categories 1..7
  };
  // First case traced: the opening 1 counts category 1, the next 1 moves 1 to 2, the 2 moves 2 to
  // 5 and the closing 3 reaches 7, one count each. Counting stops at the first 0 slot, so an empty
  // slot 1 counts nothing.
  const Case cases[] = {
      {{1, 1, 2, 3, 0, 0, 0}, {1, 1, 0, 0, 1, 0, 1}},
      {{1, 1, 1, 1, 1, 0, 0}, {2, 1, 1, 1, 0, 0, 0}},
      {{3, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1}},
      {{0, 1, 2, 3, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}},  // first slot empty
      {{2, 1, 0, 3, 3, 3, 3}, {0, 1, 0, 0, 1, 0, 0}},  // later buttons ignored
      {{1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 1, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    progress.current_character = 4;
    // Every count is set to 9 first, so a call that added to old counts instead of rewriting
    // categories 1 to 7 would fail.
    for (int m = 0; m <= 7; ++m) progress.last_turn_counts(4, m) = 9;  // stale counts
    for (int s = 1; s <= 7; ++s) progress.last_turn_buttons(4, s) = static_cast<int8_t>(k.buttons[s - 1]);
    count_turn_categories();
    for (int m = 1; m <= 7; ++m)
      EXPECT_EQ(progress.last_turn_counts(4, m), k.counts[m - 1]) << "category " << m << ", case " << &k - cases;
    EXPECT_EQ(progress.last_turn_counts(4, 0), 9);  // element 0 is left alone
    EXPECT_EQ(progress.last_turn_counts(3, 1), 0);  // other characters untouched
  }
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(ExpRulesTest, ADamagedButtonIsReportedAndStaysInTheTables) {
  progress.current_character = 2;
  progress.last_turn_buttons(2, 1) = 1;
  // A button of 100 lies outside 1 to 3, yet the count from slot 1 must survive while error 9 is
  // reported.
  progress.last_turn_buttons(2, 2) = 100;
  progress.last_turn_buttons(2, 3) = 1;
  count_turn_categories();
  EXPECT_EQ(progress.last_turn_counts(2, 1), 1);
  ASSERT_FALSE(headless_errors().empty());
  EXPECT_EQ(headless_errors()[0].number, 9);

  // A character with no table row is worth 0 per use rather than an error.
  progress.current_character = 9;  // a character no table has
  EXPECT_EQ(current_use_exp(), 0.0f);
}

}  // namespace
