// The turn dialog, run headless: the turns that key sequences enter, the
// point and slot limits, the bindings it follows, the flashes it leaves, and
// its frame, bar and icons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "screens/turn_dialog.h"
#include "support.h"
#include "text/font.h"
#include "tracker/state.h"

namespace {

using support::cell_marker;
using support::kButtonIcon;
using support::kTurnFrame;

constexpr Color kScreenFill = 0xFFC86432u;  // the frame the dialog opens over
constexpr Color kDarkFill = 0xFF643219u;    // the same, darkened for the backdrop
constexpr Color kRed = 0xFFBF0000u;

struct DialogRun {
  HeadlessResult result;
  float value = 12345;
  std::vector<int> turn;   // slots 1..7
  std::vector<int> flash;  // slot flashes 1..7 when the dialog returned
};

DialogRun run_dialog(float first_button, const std::vector<std::string>& keys,
                     std::vector<std::pair<int, float>> bindings = {}) {
  HeadlessConfig config;
  for (const auto& k : keys) config.script.push_back(ScriptStep{0, {k}});
  DialogRun run;
  // The test's own bindings, the screen filled with one colour as the last
  // frame of the main screen, then the dialog.
  run.result = support::run_set_up(support::shared_fixture_dir(), config, [&] {
    for (auto [control, key] : bindings) controls.control_key(control) = key;
    rt_clear_image(kScreenFill);
    run.value = input_turn(first_button);
  });
  for (int k = 1; k <= 7; ++k) {
    run.turn.push_back(turn_dialog.turn_buttons(k));
    run.flash.push_back(anim.slot_flash(k));
  }
  return run;
}

struct TurnCase {
  const char* name;
  float first;
  std::vector<std::string> keys;
  float expected;
  std::vector<int> turn;
  std::vector<int> flash;
};

// A case shows as its name in reports and in ctest's list of tests.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnKeys : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnKeys, EntersTheTurn) {
  const TurnCase& c = GetParam();
  DialogRun run = run_dialog(c.first, c.keys);
  ASSERT_FALSE(run.result.script_done) << "the dialog did not close";
  EXPECT_TRUE(run.result.errors.empty());
  EXPECT_EQ(run.value, c.expected);
  EXPECT_EQ(run.turn, c.turn);
  EXPECT_EQ(run.flash, c.flash);
  // One frame per key read; the frame that would show a full turn is not drawn.
  EXPECT_EQ(run.result.frames_presented, static_cast<int64_t>(c.keys.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TurnKeys,
    ::testing::Values(
        // 3 + 3 leaves one point: 3 and 2 are refused, 1 fills the turn.
        TurnCase{"ThreeThreeOne", 3, {"3", "3", "2", "1"}, -1,
                 {3, 3, 1, 0, 0, 0, 0}, {5, 5, 5, 0, 0, 0, 0}},
        TurnCase{"SevenOnes", 1, {"1", "1", "1", "1", "1", "1"}, -1,
                 {1, 1, 1, 1, 1, 1, 1}, {5, 5, 5, 5, 5, 5, 5}},
        TurnCase{"TwosThenOne", 2, {"2", "2", "3", "1"}, -1,
                 {2, 2, 2, 1, 0, 0, 0}, {5, 5, 5, 5, 0, 0, 0}},
        TurnCase{"EnterAtOnce", 2, {kKeyEnter}, -1, {2, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 0}},
        TurnCase{"EnterEarly", 1, {"2", kKeyEnter}, -1, {1, 2, 0, 0, 0, 0, 0}, {5, 5, 0, 0, 0, 0, 0}},
        // Esc keeps the buttons and leaves the flashes running.
        TurnCase{"Esc", 1, {"2", kKeyEsc}, 0, {1, 2, 0, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0, 0}},
        TurnCase{"UnboundKeysIgnored", 1, {"a", kKeyBackspace, "-", "Z", "4", kKeyEnter}, -1,
                 {1, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TurnDialog, FollowsTheCurrentBindingsAndTheLowerNumberedControlWins) {
  // "3" (key 3) now bound to controls 9 and 10, "q" (key 27) to control 8;
  // "1" and "2" are bound to nothing.
  DialogRun run = run_dialog(1, {"1", "2", "3", "q", kKeyEnter}, {{8, 27}, {9, 3}});
  EXPECT_EQ(run.value, -1);
  EXPECT_EQ(run.turn, (std::vector<int>{1, 2, 1, 0, 0, 0, 0}));
}

TEST(TurnDialog, DrawsFrameBarAndIcons) {
  auto in_box = [](const Frame& f, int x1, int y1, int x2, int y2, uint32_t color) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (f.at(x, y) != color) return false;
    return true;
  };
  const uint32_t frame_cell = cell_marker(kTurnFrame);

  // One point used: the bar spans x 17 to 112.
  DialogRun one = run_dialog(1, {kKeyEsc});
  const Frame& f1 = one.result.frames.at(0);
  EXPECT_EQ(f1.at(2, 105), kDarkFill);
  EXPECT_EQ(f1.at(143, 154), kDarkFill);
  EXPECT_EQ(f1.at(3, 105), frame_cell);
  EXPECT_EQ(f1.at(142, 154), frame_cell);
  EXPECT_TRUE(in_box(f1, 17, 119, 112, 122, kRed));
  for (auto [x, y] : {std::pair{16, 119}, {113, 119}, {17, 118}, {112, 123}})
    EXPECT_EQ(f1.at(x, y), frame_cell) << x << "," << y;
  // The first button's icon at its armed flash step, nothing after it.
  EXPECT_TRUE(in_box(f1, 19, 131, 30, 142, cell_marker(kButtonIcon, 1, 5)));
  EXPECT_EQ(f1.at(35, 131), frame_cell);

  // Six points used: the bar spans x 17 to 32; each icon at its own step.
  DialogRun six = run_dialog(3, {"3", kKeyEsc});
  const Frame& f6 = six.result.frames.at(1);
  EXPECT_TRUE(in_box(f6, 17, 119, 32, 122, kRed));
  EXPECT_EQ(f6.at(33, 119), frame_cell);
  EXPECT_TRUE(in_box(f6, 19, 131, 30, 142, cell_marker(kButtonIcon, 3, 4)));
  EXPECT_EQ(f6.at(31, 131), frame_cell);
  EXPECT_TRUE(in_box(f6, 35, 131, 46, 142, cell_marker(kButtonIcon, 3, 5)));
  EXPECT_EQ(f6.at(51, 131), frame_cell);
  EXPECT_EQ(f6.at(0, 0), kDarkFill);
}

}  // namespace
