// The main screen drawn on the fixture sprite sheet, whose every cell is one
// colour naming it: reading the frame tells which cell landed where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "main_screen_fixture.h"
#include "tracker/main_screen.h"

namespace {

using support::cell_marker;

constexpr uint32_t kBlack = 0xFF000000u;

uint32_t portrait(int k) { return cell_marker(support::kPortrait, k); }
uint32_t ring(int frame) { return cell_marker(support::kRingIcon, 0, frame); }
uint32_t button(int b, int frame) { return cell_marker(support::kButtonIcon, b, frame); }
uint32_t big_digit(int d) { return cell_marker(support::kBigDigit, d); }
uint32_t small_digit(int d) { return cell_marker(support::kSmallDigit, d); }
uint32_t panel(int row, int frame) { return cell_marker(support::kPanel, row, frame); }
uint32_t banner(int c) { return cell_marker(support::kBanner, c); }

int panel_row_of(int m) { return m <= 4 ? 0 : m <= 6 ? 1 : 2; }

::testing::AssertionResult box_is(const Frame& f, int x, int y, int w, int h, uint32_t color) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (f.at(xx, yy) != color)
        return ::testing::AssertionFailure() << "pixel (" << xx << ", " << yy << ") is " << std::hex
                                             << f.at(xx, yy) << ", expected " << color;
  return ::testing::AssertionSuccess();
}

// The text's glyphs, each a box of its fixture colour, from (x, y) on.
::testing::AssertionResult text_is(const Frame& f, const std::string& text, int x, int y) {
  int pen = x;
  for (unsigned char ch : text) {
    auto r = box_is(f, pen, y, support::fixture_glyph_width(ch), support::kFixtureFontHeight,
                    support::fixture_glyph_color(ch));
    if (!r) return r << " in glyph " << static_cast<int>(ch) << " of \"" << text << "\"";
    pen += support::fixture_glyph_width(ch);
  }
  if (f.at(pen, y) != kBlack) return ::testing::AssertionFailure() << "more glyphs after \"" << text << "\"";
  return ::testing::AssertionSuccess();
}

// One pixel row of panel m, dy below its corner, left to right.
std::vector<uint32_t> panel_line(const Frame& f, int m, int dy) {
  const PointXY p = images.category_panel_pos(m);
  std::vector<uint32_t> line;
  for (int x = p.x; x < p.x + 80; ++x) line.push_back(f.at(x, p.y + dy));
  return line;
}

// What that row should hold: the panel, and over it the digits of number
// (highest place first) at the given left edges, w wide.
std::vector<uint32_t> expected_line(uint32_t panel_color, int number, const std::vector<int>& lefts, int w,
                                    uint32_t (*digit)(int)) {
  std::vector<uint32_t> line(80, panel_color);
  const std::string text = number > 0 ? std::to_string(number) : "";
  for (size_t i = 0; i < text.size(); ++i)
    for (int x = lefts[i]; x < lefts[i] + w; ++x) line[static_cast<size_t>(x)] = digit(text[i] - '0');
  return line;
}

std::vector<int> big_lefts(int number) {
  if (number >= 100) return {3, 19, 35};
  if (number >= 10) return {11, 27};
  return {19};
}
std::vector<int> small_lefts(int number) {
  if (number >= 100) return {44, 55, 66};
  if (number >= 10) return {50, 61};
  return {55};
}

// Panel m's big and small numbers, checked on the first and last row of each
// digit row and on the panel rows just outside them.
void expect_panel_numbers(const Frame& f, int m, int frame, int big, int small) {
  const uint32_t bg = panel(panel_row_of(m), frame);
  const auto plain = std::vector<uint32_t>(80, bg);
  EXPECT_EQ(panel_line(f, m, 2), plain);
  EXPECT_EQ(panel_line(f, m, 3), expected_line(bg, big, big_lefts(big), 16, big_digit));
  EXPECT_EQ(panel_line(f, m, 25), expected_line(bg, big, big_lefts(big), 16, big_digit));
  EXPECT_EQ(panel_line(f, m, 26), plain);
  EXPECT_EQ(panel_line(f, m, 35), plain);
  EXPECT_EQ(panel_line(f, m, 36), expected_line(bg, small, small_lefts(small), 11, small_digit));
  EXPECT_EQ(panel_line(f, m, 51), expected_line(bg, small, small_lefts(small), 11, small_digit));
  EXPECT_EQ(panel_line(f, m, 52), plain);
}

uint32_t panel_probe(const Frame& f, int m) {
  const PointXY p = images.category_panel_pos(m);
  return f.at(p.x + 1, p.y + 1);
}

using MainScreenTest = MainScreenFixture;

TEST_F(MainScreenTest, DrawsEveryElementInItsPlace) {
  // Character 1 at its first move, "Raijin" (buttons 1 and 3), nothing entered.
  draw_main_screen();
  const Frame f = screen();

  EXPECT_TRUE(box_is(f, 0, 0, 128, 128, portrait(1)));
  EXPECT_TRUE(box_is(f, 128, 0, 192, 35, banner(1)));
  // The ring icon between the portrait and panel 5, which cover its edges.
  EXPECT_TRUE(box_is(f, 128, 91, 32, 35, ring(0)));
  EXPECT_TRUE(text_is(f, "Raijin", 136, 43));
  EXPECT_TRUE(box_is(f, 136, 58, 12, 12, button(1, 0)));
  EXPECT_TRUE(box_is(f, 152, 58, 12, 12, button(3, 0)));
  EXPECT_TRUE(box_is(f, 164, 58, 76, 12, kBlack));
  // No last turn: the strip under the portrait stays clear.
  EXPECT_TRUE(box_is(f, 0, 128, 160, 17, kBlack));
  EXPECT_TRUE(box_is(f, 128, 126, 32, 2, kBlack));

  // Requirements of move 1 are 30 and 10 EXP; the caps those of character 1.
  const int big[8] = {0, 30, 0, 0, 0, 0, 0, 10};
  const int small[8] = {0, 440, 340, 100, 50, 310, 90, 430};
  for (int m = 1; m <= 7; ++m) {
    SCOPED_TRACE("category " + std::to_string(m));
    expect_panel_numbers(f, m, 0, big[m], small[m]);
    const PointXY p = images.category_panel_pos(m);
    EXPECT_TRUE(box_is(f, p.x, p.y + 53, 80, 2, panel(panel_row_of(m), 0)));
  }

  // The screen stays the destination.
  rt_draw_line(5, 5, 5, 5, 0xFF123456u);
  EXPECT_EQ(screen().at(5, 5), 0xFF123456u);
}

TEST_F(MainScreenTest, NumbersAreUsesStillNeededRightAligned) {
  struct Case {
    const char* name;
    int ring, next, exp;  // character 1, category 1
    int big, small;
  };
  const Case cases[] = {
      {"1", 0, 13, 439, 1, 1},
      {"9", 0, 13, 431, 9, 9},
      {"10", 0, 13, 430, 10, 10},
      {"99", 0, 13, 341, 99, 99},
      {"100", 0, 13, 340, 100, 100},
      {"440", 0, 13, 0, 440, 440},
      {"10 EXP short at 3 per use", 2, 13, 430, 4, 4},
      {"requirement passed", 0, 1, 35, 0, 405},
      {"at the cap", 0, 13, 440, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress.ring_bonus(1) = static_cast<int8_t>(c.ring);
    progress.next_move(1) = static_cast<int8_t>(c.next);
    progress.category_exp(1, 1) = static_cast<int16_t>(c.exp);
    draw_main_screen();
    expect_panel_numbers(screen(), 1, 0, c.big, c.small);
  }
}

TEST_F(MainScreenTest, PanelFlashRunsDownOneFramePerTick) {
  anim.panel_flash(1) = 5;
  anim.panel_flash(5) = 3;
  const int seen1[] = {5, 4, 3, 2, 1, 0, 0};
  const int seen5[] = {3, 2, 1, 0, 0, 0, 0};
  for (int i = 0; i < 7; ++i) {
    draw_main_screen();
    tick_animations();
    const Frame f = screen();
    EXPECT_EQ(panel_probe(f, 1), panel(0, seen1[i])) << "frame " << i;
    EXPECT_EQ(panel_probe(f, 5), panel(1, seen5[i])) << "frame " << i;
    EXPECT_EQ(panel_probe(f, 7), panel(2, 0)) << "frame " << i;
  }
}

TEST_F(MainScreenTest, AllLearnedShowsFrameSixWithoutNumbers) {
  progress.next_move(1) = 0;
  anim.panel_flash(2) = 5;
  progress.last_turn_buttons(1, 1) = 2;
  draw_main_screen();
  const Frame f = screen();

  EXPECT_TRUE(text_is(f, "All learned", 136, 43));
  EXPECT_TRUE(box_is(f, 136, 58, 100, 12, kBlack));
  EXPECT_TRUE(box_is(f, 19, 131, 12, 12, button(2, 0)));
  for (int m = 1; m <= 7; ++m) {
    const PointXY p = images.category_panel_pos(m);
    EXPECT_TRUE(box_is(f, p.x, p.y, 80, 55, panel(panel_row_of(m), 6))) << "category " << m;
  }
}

TEST_F(MainScreenTest, LastTurnIconsUpToTheFirstEmptySlotWithTheirFlash) {
  const int buttons[8] = {0, 1, 2, 3, 1, 0, 2, 2};
  for (int s = 1; s <= 7; ++s) progress.last_turn_buttons(1, s) = static_cast<int8_t>(buttons[s]);
  anim.slot_flash(2) = 3;
  anim.slot_flash(4) = 5;
  anim.slot_flash(6) = 5;
  draw_main_screen();
  const Frame f = screen();

  const int flash[5] = {0, 0, 3, 0, 5};
  for (int s = 1; s <= 4; ++s)
    EXPECT_TRUE(box_is(f, 19 + 16 * (s - 1), 131, 12, 12, button(buttons[s], flash[s]))) << "slot " << s;
  EXPECT_TRUE(box_is(f, 31, 131, 4, 12, kBlack));
  EXPECT_TRUE(box_is(f, 79, 131, 48, 12, kBlack));  // slot 5 is empty: nothing after it
}

TEST_F(MainScreenTest, RingIconWalksToTheRingsState) {
  struct Case {
    int ring_bonus, start;
    int frames[7];
  };
  const Case cases[] = {
      {2, 0, {0, 1, 2, 3, 4, 5, 5}},
      {0, 5, {5, 4, 3, 2, 1, 0, 0}},
      {5, 3, {3, 3, 3, 3, 3, 3, 3}},  // a ring bonus only a damaged file holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ring bonus " + std::to_string(c.ring_bonus));
    progress.ring_bonus(1) = static_cast<int8_t>(c.ring_bonus);
    anim.panel_flash(8) = static_cast<int8_t>(c.start);
    for (int i = 0; i < 7; ++i) {
      draw_main_screen();
      tick_animations();
      EXPECT_EQ(screen().at(140, 100), ring(c.frames[i])) << "frame " << i;
    }
  }
}

TEST_F(MainScreenTest, PortraitWindowShowsTheSlidePosition) {
  struct Case {
    int character, dir, pos, typed;
    int upper, lower;  // portraits in the strip's two slots
  };
  const Case cases[] = {
      {3, 0, 0, 0, 3, 4},  {3, 1, 0, 0, 2, 3},  {3, 1, 3, 0, 2, 3}, {3, 1, 8, 0, 2, 3},
      {3, -1, 8, 0, 3, 4}, {3, -1, 5, 0, 3, 4}, {1, 1, 4, 0, 7, 1}, {7, -1, 4, 0, 7, 1},
      {3, 0, 0, 5, 8, 4},  {3, 1, 4, 5, 2, 8},  {3, -1, 2, 5, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.character) + " dir " + std::to_string(c.dir) + " pos " +
                 std::to_string(c.pos) + " typed " + std::to_string(c.typed));
    progress.current_character = static_cast<int8_t>(c.character);
    progress.next_move(c.character) = 1;
    anim.portrait_slide_dir = static_cast<int8_t>(c.dir);
    anim.portrait_slide_pos = static_cast<int16_t>(c.pos);
    anim.typed_sequence_pos = static_cast<int8_t>(c.typed);
    draw_main_screen();
    const Frame f = screen();
    const int split = 128 - 16 * c.pos;  // first window row from the lower slot
    if (split > 0) {
      EXPECT_TRUE(box_is(f, 0, 0, 128, split, portrait(c.upper)));
    }
    if (split < 128) {
      EXPECT_TRUE(box_is(f, 0, split, 128, 128 - split, portrait(c.lower)));
    }
  }
}

TEST_F(MainScreenTest, PortraitStripIsNeverCleared) {
  draw_main_screen();
  // A sprite sheet gone wholly transparent copies nothing: the strip still
  // holds the last frame's portrait, and the window shows it.
  rt_set_dest(images.graphics_image);
  rt_clear_image(0);
  draw_main_screen();
  const Frame f = screen();
  EXPECT_TRUE(box_is(f, 0, 0, 128, 128, portrait(1)));
  EXPECT_TRUE(box_is(f, 128, 0, 192, 35, kBlack));
}

TEST(MainScreenLoop, SlideAndFlashRunFrameByFrame) {
  support::TempDir dir;
  support::write_fixture_data(dir.path);
  // Previous character from 1 (to 7); nine frames later a use of category 1.
  HeadlessConfig config;
  config.idle_reads_at_end = 7;
  const HeadlessResult run = support::run_tracker(dir, {ScriptStep{0, {"q"}}, ScriptStep{9, {"z"}}}, config);
  ASSERT_TRUE(run.script_done);
  ASSERT_EQ(run.frames.size(), 19u);

  // The frame that read "q" shows character 1 at rest.
  EXPECT_TRUE(box_is(run.frames[0], 0, 0, 128, 128, portrait(1)));
  // Then the window moves up the strip (7 above, 1 below) 16 rows a frame,
  // from the lower slot to the upper one.
  for (int i = 1; i <= 10; ++i) {
    const int pos = 8 - std::min(i - 1, 8);
    const int split = 128 - 16 * pos;
    if (split > 0) {
      EXPECT_TRUE(box_is(run.frames[i], 0, 0, 128, split, portrait(7))) << "frame " << i;
    }
    if (split < 128) {
      EXPECT_TRUE(box_is(run.frames[i], 0, split, 128, 128 - split, portrait(1))) << "frame " << i;
    }
    EXPECT_EQ(run.frames[i].at(200, 10), banner(7)) << "frame " << i;
  }
  // The use flashes panel 1 through 5 to 1, then it rests.
  const int flash[] = {5, 4, 3, 2, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(run.frames[11 + i].at(1, 146), panel(0, flash[i])) << "frame " << 11 + i;
  EXPECT_TRUE(run.errors.empty());
}

TEST(TickAnimations, StepsEveryCounterWithinItsRange) {
  reset_tracker_state();
  headless_begin();
  progress.current_character = 2;
  progress.ring_bonus(2) = 2;
  anim.panel_flash(1) = 1;
  anim.panel_flash(3) = -4;
  anim.panel_flash(8) = 4;
  anim.slot_flash(7) = 2;
  anim.portrait_slide_dir = 1;
  anim.portrait_slide_pos = 6;

  const int positions[] = {7, 8, 8};
  for (int pos : positions) {
    tick_animations();
    EXPECT_EQ(anim.portrait_slide_pos, pos);
  }
  EXPECT_EQ(anim.panel_flash(1), 0);
  EXPECT_EQ(anim.panel_flash(3), 0);
  EXPECT_EQ(anim.panel_flash(8), 5);
  EXPECT_EQ(anim.slot_flash(7), 0);

  anim.portrait_slide_dir = -1;
  for (int pos = 7; pos >= 0; --pos) {
    tick_animations();
    EXPECT_EQ(anim.portrait_slide_pos, pos);
  }
  tick_animations();
  EXPECT_EQ(anim.portrait_slide_pos, 0);
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(MainScreenTest, DamagedStatesDrawWithoutFault) {
  // An empty tracker.dat selects character 0, which has no moves.
  progress.current_character = 0;
  progress.next_move(0) = 0;
  draw_main_screen();
  EXPECT_TRUE(text_is(screen(), "All learned", 136, 43));

  // A ring bonus of -1 makes one use worth nothing: no numbers at all.
  progress.current_character = 1;
  progress.ring_bonus(1) = -1;
  draw_main_screen();
  const Frame f = screen();
  for (int m = 1; m <= 7; ++m) expect_panel_numbers(f, m, 0, 0, 0);
}

// ---- the window's picture ------------------------------------------------------

// Run by tests/e2e/main_screen.sh only (disabled otherwise): the keys that
// the script types into the window, run headless on the pictures in
// ORVANTA_DATA until every animation has settled; the last frame goes to
// ORVANTA_FRAME_OUT as PNG and the tracker.dat written to ORVANTA_DAT_OUT.
TEST(MainScreenWindow, DISABLED_WriteHeadlessFrame) {
  const char* data_dir = std::getenv("ORVANTA_DATA");
  const char* frame_out = std::getenv("ORVANTA_FRAME_OUT");
  const char* dat_out = std::getenv("ORVANTA_DAT_OUT");
  ASSERT_TRUE(data_dir && frame_out && dat_out) << "set ORVANTA_DATA, ORVANTA_FRAME_OUT and ORVANTA_DAT_OUT";

  support::TempDir dir;
  std::filesystem::copy(data_dir, dir.file("data"), std::filesystem::copy_options::recursive);
  HeadlessConfig config;
  config.idle_reads_at_end = 30;
  const HeadlessResult run = support::run_tracker(
      dir, support::keys({"z", "z", "x", "a", "w", "Z", "5", kKeyEnter, "d", "1", "3", kKeyEnter, "e",
                          support::kPgDn}), config);
  ASSERT_TRUE(run.script_done);
  ASSERT_FALSE(run.frames.empty());
  EXPECT_TRUE(run.errors.empty());
  const Frame& last = run.frames.back();
  support::write_png(frame_out, last.pixels, last.width, last.height);
  support::write_bytes(dat_out, support::read_bytes(dir.file("tracker.dat")));
}

}  // namespace
