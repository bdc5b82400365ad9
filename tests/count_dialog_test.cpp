// The count dialog, run headless: the count that key sequences give, the
// opening over the last main-screen frame, the blinking cursor and the
// drawing of the question, the digits and the sign.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "screens/count_dialog.h"
#include "support.h"
#include "text/font.h"
#include "tracker/state.h"

namespace {

using support::fixture_glyph_color;
using support::fixture_glyph_width;

constexpr Color kBlack = 0xFF000000u;
constexpr Color kScreenFill = 0xFFC86432u;   // the frame the dialog opens over
constexpr Color kDarkFill = 0xFF643219u;     // the same, darkened for the backdrop
const uint32_t kCursor = fixture_glyph_color(130);

// The screen filled with one colour as the last frame of the main screen,
// then the dialog.
float open_dialog(float category) {
  rt_clear_image(kScreenFill);
  return ask_use_count(category);
}

struct DialogRun {
  HeadlessResult result;
  float count = 12345;
};

DialogRun run_dialog(std::vector<ScriptStep> script, float category = 1,
                     std::function<void()> on_present = {}) {
  HeadlessConfig config;
  config.script = std::move(script);
  config.on_present = std::move(on_present);
  DialogRun run;
  run.result = support::run_set_up(support::shared_fixture_dir(), config,
                                   [&] { run.count = open_dialog(category); });
  return run;
}

// The loop frames of a run, after the four opening frames.
const Frame& loop_frame(const DialogRun& run, size_t i) { return run.result.frames.at(4 + i); }

bool cursor_at(const Frame& f, int x) { return f.at(x + 1, 108) == kCursor; }

struct CountCase {
  const char* name;
  std::vector<std::string> keys;
  float expected;
};

// A case shows as its name in reports and in ctest's list of tests.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountKeys : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountKeys, ReturnsTheTypedCount) {
  const CountCase& c = GetParam();
  std::vector<ScriptStep> script;
  for (const auto& k : c.keys) script.push_back(ScriptStep{0, {k}});
  DialogRun run = run_dialog(script);
  ASSERT_FALSE(run.result.script_done) << "the dialog did not close";
  EXPECT_TRUE(run.result.errors.empty());
  EXPECT_EQ(run.count, c.expected);
  // One frame per key read, after the four opening frames.
  EXPECT_EQ(run.result.frames_presented, static_cast<int64_t>(4 + c.keys.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CountKeys,
    ::testing::Values(
        CountCase{"Hundred", {"1", "0", "0", kKeyEnter}, 100},
        CountCase{"FourthDigitRefused", {"1", "2", "3", "4", kKeyEnter}, 123},
        CountCase{"LeadingZeroRefusedAfterBackspace", {"5", kKeyBackspace, "0", kKeyEnter}, 1},
        CountCase{"LeadingZeroRefused", {"0", "7", kKeyEnter}, 7},
        CountCase{"MinusFirst", {"-", "4", "2", kKeyEnter}, -42},
        CountCase{"MinusBetween", {"4", "-", "2", kKeyEnter}, -42},
        CountCase{"MinusLast", {"4", "2", "-", kKeyEnter}, -42},
        CountCase{"EnterAlone", {kKeyEnter}, 1},
        CountCase{"MinusEnter", {"-", kKeyEnter}, -1},
        CountCase{"MinusTwice", {"-", "-", kKeyEnter}, 1},
        CountCase{"EscAlone", {kKeyEsc}, 0},
        CountCase{"EscAfterDigits", {"-", "9", "9", kKeyEsc}, 0},
        CountCase{"BackspaceThenDigits", {"9", "8", kKeyBackspace, kKeyBackspace, kKeyBackspace, "3", kKeyEnter}, 3},
        CountCase{"OtherKeysIgnored", {"a", "Z", "+", kKeyF1, "6", kKeyEnter}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountDialog, OpensWithAGrowingBoxOverTheLastMainScreenFrame) {
  support::TempDir dir;
  support::write_fixture_data(dir.path);
  // Shift+Z opens the dialog for category 1 from the real main screen.
  HeadlessResult r = support::run_tracker(dir, support::keys({"Z", kKeyEsc}));
  ASSERT_GE(r.frames.size(), 6u);
  const Frame& last_main = r.frames[0];
  const int boxes[4][4] = {{133, 87, 187, 113}, {106, 75, 214, 125}, {79, 63, 241, 137}, {52, 51, 268, 149}};
  for (int i = 0; i < 4; ++i) {
    const Frame& f = r.frames[1 + i];
    const auto* b = boxes[i];
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool inside = x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
        ASSERT_EQ(f.at(x, y), inside ? kBlack : last_main.at(x, y))
            << "opening frame " << i << " at " << x << "," << y;
      }
    }
  }
  // The first frame of the dialog proper shows the darkened backdrop around the box.
  const Frame& dialog = r.frames[5];
  for (auto [x, y] : {std::pair{0, 0}, {20, 150}, {300, 40}, {51, 100}, {269, 100}, {160, 150}}) {
    const uint32_t p = last_main.at(x, y);
    EXPECT_EQ(dialog.at(x, y), 0xFF000000u | ((p >> 1) & 0x7F7F7Fu)) << x << "," << y;
  }
}

TEST(CountDialog, KeysTypedDuringTheOpeningAreActedOnAfterItInOrder) {
  int presented = 0;
  const std::vector<std::string> typed = {"-", "4", "2", kKeyEnter};
  DialogRun run = run_dialog({}, 1, [&] {
    // Typed while the four opening frames are shown.
    if (presented < 4) headless_type(typed[presented]);
    ++presented;
  });
  EXPECT_EQ(run.count, -42);
  EXPECT_EQ(run.result.frames_presented, 8);
  // One key per loop frame: the sign shows in the second loop frame, the 4
  // in the third, the 2 in the fourth.
  EXPECT_NE(loop_frame(run, 0).at(141, 94), fixture_glyph_color('-'));
  EXPECT_EQ(loop_frame(run, 1).at(141, 94), fixture_glyph_color('-'));
  EXPECT_EQ(loop_frame(run, 1).at(149, 94), fixture_glyph_color('1'));
  EXPECT_EQ(loop_frame(run, 2).at(149, 94), fixture_glyph_color('4'));
  EXPECT_EQ(loop_frame(run, 3).at(157, 94), fixture_glyph_color('2'));
}

TEST(CountDialog, OpeningDoesNotAdvanceTheAnimations) {
  HeadlessConfig config;
  config.script = {ScriptStep{1, {kKeyEnter}}};
  support::run_set_up(support::shared_fixture_dir(), config, [] {
    anim.panel_flash(3) = 5;
    open_dialog(1);
  });
  // Two loop frames ticked; the four opening frames did not.
  EXPECT_EQ(anim.panel_flash(3), 3);
}

TEST(CountDialog, CursorBlinksAndRestartsOnAnAcceptedDigitOnly) {
  // Loop frame i with nothing typed shows the cursor while i mod 31 < 15.
  DialogRun idle = run_dialog({ScriptStep{40, {kKeyEsc}}});
  for (size_t i = 0; i <= 40; ++i)
    EXPECT_EQ(cursor_at(loop_frame(idle, i), 148), i % 31 < 15) << "frame " << i;

  // A digit read in loop frame 5 restarts the cycle under the next place.
  DialogRun digit = run_dialog({ScriptStep{5, {"3"}}, ScriptStep{20, {kKeyEsc}}});
  for (size_t i = 6; i <= 25; ++i)
    EXPECT_EQ(cursor_at(loop_frame(digit, i), 156), i - 6 < 15) << "frame " << i;
  EXPECT_FALSE(cursor_at(loop_frame(digit, 6), 148));

  // The minus key leaves the cycle alone.
  DialogRun minus = run_dialog({ScriptStep{5, {"-"}}, ScriptStep{35, {kKeyEsc}}});
  for (size_t i = 0; i <= 40; ++i)
    EXPECT_EQ(cursor_at(loop_frame(minus, i), 148), i % 31 < 15) << "frame " << i;
}

TEST(CountDialog, BackspaceWithNothingTypedChangesNothing) {
  DialogRun idle = run_dialog({ScriptStep{40, {kKeyEsc}}});
  DialogRun back = run_dialog({ScriptStep{5, {kKeyBackspace}}, ScriptStep{34, {kKeyEsc}}});
  ASSERT_EQ(back.result.frames.size(), idle.result.frames.size());
  for (size_t i = 0; i < idle.result.frames.size(); ++i)
    EXPECT_EQ(back.result.frames[i].pixels, idle.result.frames[i].pixels) << "frame " << i;

  // A Backspace that removes a digit restarts the blink under the freed place.
  DialogRun removed = run_dialog({ScriptStep{0, {"7"}}, ScriptStep{20, {kKeyBackspace}}, ScriptStep{5, {kKeyEsc}}});
  EXPECT_TRUE(cursor_at(loop_frame(removed, 22), 148));
  EXPECT_EQ(loop_frame(removed, 22).at(149, 94), fixture_glyph_color('1'));
}

// x of the glyph after the given codes drawn from x0.
int pen_after(int x0, const std::string& text) {
  int x = x0;
  for (unsigned char c : text) x += fixture_glyph_width(c);
  return x;
}

TEST(CountDialog, DrawsTheQuestionDigitsSignAndCursorOnTheGrid) {
  // Category 7's label is a blank and the icon of button 3.
  DialogRun run = run_dialog(
      {ScriptStep{0, {"-"}}, ScriptStep{0, {"4"}}, ScriptStep{0, {"0"}}, ScriptStep{0, {"5"}},
       ScriptStep{0, {kKeyEsc}}},
      7);
  ASSERT_EQ(run.result.frames.size(), 9u);

  const Frame& empty = loop_frame(run, 0);
  // The backdrop around the box, the black box itself.
  EXPECT_EQ(empty.at(51, 51), kDarkFill);
  EXPECT_EQ(empty.at(269, 149), kDarkFill);
  EXPECT_EQ(empty.at(52, 51), kBlack);
  EXPECT_EQ(empty.at(268, 149), kBlack);
  // "Add how many  <icon 3>?" at (92, 65).
  const std::string head = "Add how many  ";
  EXPECT_EQ(empty.at(92, 65), fixture_glyph_color('A'));
  const int icon_x = pen_after(92, head);
  EXPECT_EQ(empty.at(icon_x, 66), fixture_glyph_color(133));
  EXPECT_EQ(empty.at(icon_x - 1, 66), fixture_glyph_color(' '));
  EXPECT_EQ(empty.at(pen_after(icon_x, "\x85"), 66), fixture_glyph_color('?'));
  // Nothing typed: "1" in the first place, no sign, the cursor under it.
  EXPECT_EQ(empty.at(141, 94), kBlack);
  EXPECT_EQ(empty.at(149, 94), fixture_glyph_color('1'));
  EXPECT_EQ(empty.at(157, 94), kBlack);
  EXPECT_TRUE(cursor_at(empty, 148));
  // The key line at (60, 121).
  EXPECT_EQ(empty.at(60, 121), fixture_glyph_color('E'));
  EXPECT_EQ(empty.at(pen_after(60, "Enter: OK     "), 122), fixture_glyph_color('E'));
  EXPECT_EQ(empty.at(pen_after(60, "Enter: OK    "), 122), fixture_glyph_color(' '));

  // After "-": the sign at (140, 93), still "1" and the cursor under it.
  const Frame& negative = loop_frame(run, 1);
  EXPECT_EQ(negative.at(141, 94), fixture_glyph_color('-'));
  EXPECT_EQ(negative.at(149, 94), fixture_glyph_color('1'));

  // After "4", "0", "5": each digit in its own 8-pixel column, the cursor
  // after the third place.
  const Frame& full = loop_frame(run, 4);
  EXPECT_EQ(full.at(141, 94), fixture_glyph_color('-'));
  EXPECT_EQ(full.at(148, 93), fixture_glyph_color('4'));
  EXPECT_EQ(full.at(156, 93), fixture_glyph_color('0'));
  EXPECT_EQ(full.at(164, 93), fixture_glyph_color('5'));
  EXPECT_TRUE(cursor_at(full, 172));
  EXPECT_FALSE(cursor_at(full, 164));
  EXPECT_EQ(run.count, 0);
}

}  // namespace
