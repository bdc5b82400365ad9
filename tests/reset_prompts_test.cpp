// F12's two prompts and the reset, and the hidden-sequence matcher, driven
// through the real tracker.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/controls.h"
#include "progress_layout.h"
#include "support.h"
#include "tracker/state.h"

namespace {

using support::TempDir;
namespace L = layout;

// A settled file with progress everywhere: character 4 selected, every ring
// on, moves 1 and 2 learned and 3 next, some EXP and a last turn for each
// character, control 1 (and its twin) moved to J, and a mark in a slot above
// character 5's move count.
std::vector<uint8_t> busy_file() {
  std::vector<uint8_t> b = L::first_start_file();
  L::put_i8(b, L::kCurrentCharacter, 4);
  L::put_f32(b, L::control_key(1), 20);
  L::put_f32(b, L::control_key(-7), 76);
  for (int c = 1; c <= 7; ++c) {
    L::put_i8(b, L::ring_bonus(c), 2);
    L::put_i8(b, L::next_move(c), 3);
    for (int d = 1; d <= 13; ++d) L::put_i8(b, L::move_learned(c, d), d <= 2 ? -1 : 0);
    for (int m = 1; m <= 7; ++m) {
      L::put_i16(b, L::category_exp(c, m), static_cast<int16_t>(c + m));
      L::put_i8(b, L::last_turn_buttons(c, m), static_cast<int8_t>(m <= 3 ? m : 0));
      L::put_i8(b, L::last_turn_counts(c, m), static_cast<int8_t>(m == 1 || m == 7 ? 1 : 0));
    }
  }
  L::put_i8(b, L::move_learned(5, 12), -1);
  return b;
}

// busy_file after a reset: the first start's file, with the bindings and the
// slot above the move count that a reset leaves alone.
std::vector<uint8_t> busy_file_reset() {
  std::vector<uint8_t> b = L::first_start_file();
  L::put_f32(b, L::control_key(1), 20);
  L::put_f32(b, L::control_key(-7), 76);
  L::put_i8(b, L::move_learned(5, 12), -1);
  return b;
}

enum class Shown { Main, ResetPrompt, CancelPrompt };

// Which prompt a frame shows, from the fixture font's glyph colours at the
// text's top-left corner (64, 93): "R" of the first, a blank of the second.
Shown shown(const Frame& f) {
  const uint32_t at = f.at(64, 93);
  if (at == support::fixture_glyph_color('R')) return Shown::ResetPrompt;
  if (at == support::fixture_glyph_color(' ')) return Shown::CancelPrompt;
  return Shown::Main;
}

class ResetPromptsTest : public ::testing::Test {
 protected:
  void SetUp() override { support::write_fixture_data(dir.path); }
  std::string dat() const { return dir.file("tracker.dat"); }
  TempDir dir;
};

TEST_F(ResetPromptsTest, OnlyYThenNResets) {
  using S = Shown;
  struct Case {
    std::vector<std::string> answers;
    std::vector<Shown> frames;  // after the frame that read F12
    bool resets;
  };
  const std::vector<Case> cases = {
      {{"y", "n"}, {S::ResetPrompt, S::CancelPrompt, S::Main}, true},
      {{"Y", "N"}, {S::ResetPrompt, S::CancelPrompt, S::Main}, true},
      {{"n"}, {S::ResetPrompt, S::Main}, false},
      {{"N"}, {S::ResetPrompt, S::Main}, false},
      {{"y", "y"}, {S::ResetPrompt, S::CancelPrompt, S::Main}, false},
      {{kKeyEsc, kKeyEnter, kKeyF12, "q", "y", kKeyEsc, kKeyEnter, kKeyF12, "q", "n"},
       {S::ResetPrompt, S::ResetPrompt, S::ResetPrompt, S::ResetPrompt, S::ResetPrompt,
        S::CancelPrompt, S::CancelPrompt, S::CancelPrompt, S::CancelPrompt, S::CancelPrompt, S::Main},
       true},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.answers) trace += (a.size() == 1 && a[0] >= ' ' ? a : "<key>") + " ";
    SCOPED_TRACE(trace);
    support::write_bytes(dat(), busy_file());
    std::vector<ScriptStep> script = support::keys({kKeyF12});
    for (const auto& a : c.answers) script.push_back(ScriptStep{0, {a}});

    const HeadlessResult r = support::run_tracker(dir, script);
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(r.frames.size(), c.frames.size() + 1);
    for (size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(shown(r.frames[i + 1]), c.frames[i]) << "frame " << i + 1;
    EXPECT_EQ(support::read_bytes(dat()), c.resets ? busy_file_reset() : busy_file());
    EXPECT_EQ(anim.typed_sequence_pos, 0);
  }
}

TEST_F(ResetPromptsTest, PromptsDrawTheirTextInABlackBoxOverTheBackdrop) {
  support::write_bytes(dat(), busy_file());
  const HeadlessResult r = support::run_tracker(dir, support::keys({kKeyF12, "y"}));
  ASSERT_EQ(r.frames.size(), 3u);
  const uint32_t black = 0xFF000000u;
  for (const Frame* f : {&r.frames[1], &r.frames[2]}) {
    EXPECT_EQ(f->at(56, 79), black);
    EXPECT_EQ(f->at(263, 120), black);
    EXPECT_EQ(f->at(63, 93), black);
    EXPECT_NE(f->at(55, 79), black);    // the darkened portrait
    EXPECT_NE(f->at(264, 120), black);  // the darkened panel of category 6
    EXPECT_NE(f->at(263, 121), black);
  }
  // "Reset all progress?  Y/N" starts with R; "   Cancel reset?  Y/N" has
  // three blanks (7 pixels each in the fixture font) before its C.
  EXPECT_EQ(r.frames[1].at(64, 93), support::fixture_glyph_color('R'));
  EXPECT_EQ(r.frames[2].at(64, 93), support::fixture_glyph_color(' '));
  EXPECT_EQ(r.frames[2].at(64 + 3 * support::fixture_glyph_width(' '), 93),
            support::fixture_glyph_color('C'));
}

TEST_F(ResetPromptsTest, AnimationsRunOnBehindThePrompt) {
  // "z" arms panel 1's flash at 5; the frame that reads F12 shows 5 and
  // ticks to 4; four prompt frames run it out.
  const HeadlessResult r =
      support::run_tracker(dir, {ScriptStep{0, {"z"}}, ScriptStep{0, {kKeyF12}}, ScriptStep{4, {}}});
  ASSERT_FALSE(r.frames.empty());
  EXPECT_EQ(shown(r.frames.back()), Shown::ResetPrompt);
  EXPECT_EQ(anim.panel_flash(1), 0);
}

TEST_F(ResetPromptsTest, TheHiddenSequence) {
  struct Case {
    std::vector<std::string> keys;
    int pos;
    std::function<void(std::vector<uint8_t>&)> bindings = [](auto&) {};
  };
  const std::vector<Case> cases = {
      {{"p", "l", "o"}, 3},
      {{"p", "l", "o", "m", "b"}, 5},
      {{"P", "L", "O", "M", "B"}, 5},
      {{"p", "L", "o", "M", "b"}, 5},
      {{"x", "p", "l", "o", "m", "b"}, 5},
      // A wrong key sets 0 without being tried as the first letter.
      {{"p", "p", "l", "o", "m", "b"}, 0},
      // The key after the fifth letter always ends the mode.
      {{"p", "l", "o", "m", "b", "x"}, 0},
      {{"p", "l", "o", "m", "b", "p", "l", "o", "m", "b"}, 0},
      {{"p", "l", "o", "m", "b", "x", "p", "l", "o", "m", "b"}, 5},
      {{"p", "l", "o", "m", "b", kKeyF12, "n"}, 0},
      // Selecting a character ends the mode first, so that key then counts
      // as the first letter.
      {{"p", "l", "o", "m", "b", "p"}, 1, [](auto& b) { L::put_f32(b, L::control_key(11), 26); }},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& k : c.keys) trace += (k.size() == 1 ? k : "<key>") + " ";
    SCOPED_TRACE(trace);
    std::vector<uint8_t> file = L::first_start_file();
    c.bindings(file);
    support::write_bytes(dat(), file);
    std::vector<ScriptStep> script;
    for (const auto& k : c.keys) script.push_back(ScriptStep{0, {k}});

    const HeadlessResult r = support::run_tracker(dir, script);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(anim.typed_sequence_pos, c.pos);
  }
}

TEST_F(ResetPromptsTest, TheHiddenModeShowsPortrait8UntilTheNextKey) {
  const HeadlessResult r = support::run_tracker(dir, support::keys({"p", "l", "o", "m", "b", "x"}));
  ASSERT_EQ(r.frames.size(), 7u);
  EXPECT_EQ(r.frames[5].at(64, 64), support::cell_marker(support::kPortrait, 8));
  EXPECT_EQ(r.frames[6].at(64, 64), support::cell_marker(support::kPortrait, 1));
}

TEST_F(ResetPromptsTest, ALetterBoundToAControlActsAndCounts) {
  std::vector<uint8_t> file = L::first_start_file();
  L::put_f32(file, L::control_key(1), 22);  // L adds one use of category 1
  support::write_bytes(dat(), file);

  support::run_tracker(dir, support::keys({"p", "l", "o", "m", "b"}));
  EXPECT_EQ(anim.typed_sequence_pos, 5);
  EXPECT_EQ(L::get_i16(support::read_bytes(dat()), L::category_exp(1, 1)), 1);
}

}  // namespace
