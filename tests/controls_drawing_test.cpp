// The controls screen's drawing and the help pages, drawn straight onto the
// headless screen with the fixture font: every glyph is a solid box whose
// colour names its code, so a text can be read back from the pixels.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/controls.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "screens/controls_screen.h"
#include "support.h"
#include "text/font.h"
#include "tracker/state.h"

namespace {

using support::fixture_glyph_color;
using support::fixture_glyph_width;
using support::kFixtureFontHeight;

constexpr uint32_t kBackdrop = 0xFF405060u;
constexpr uint32_t kBlack = 0xFF000000u;

// A backdrop of one colour, so that what is drawn over it shows.
void paint_backdrop() {
  rt_set_dest(images.backdrop_image);
  rt_clear_image(kBackdrop);
}

// The screen, backdrop, font and default bindings that the drawing reads,
// on the fixture pictures in dir/data.
void set_up_screen(const std::string& dir) {
  support::set_up_tracker_in(dir);
  paint_backdrop();
}

// Whether `text` stands on the frame glyph by glyph with its top-left at (x, y).
::testing::AssertionResult text_at(const Frame& f, int x, int y, const std::string& text) {
  int pen = x;
  for (unsigned char c : text) {
    const int w = fixture_glyph_width(c);
    for (auto [px, py] : {std::pair{pen, y}, std::pair{pen + w - 1, y + kFixtureFontHeight - 1}}) {
      if (f.at(px, py) != fixture_glyph_color(c))
        return ::testing::AssertionFailure()
               << "glyph " << int(c) << " of \"" << text << "\" not at (" << px << ", " << py
               << "): pixel " << std::hex << f.at(px, py);
    }
    pen += w;
  }
  return ::testing::AssertionSuccess();
}

struct Rect {
  int left, top, right, bottom;
};
Rect highlight_now() {
  return {highlight.highlight_rect(1).x, highlight.highlight_rect(1).y, highlight.highlight_rect(2).x,
          highlight.highlight_rect(2).y};
}
int coordinate(const Rect& r, int which) {
  const int v[4] = {r.left, r.top, r.right, r.bottom};
  return v[which];
}

class ControlsDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_tracker_state();
    support::write_fixture_data(dir.path);
    headless_begin();
    set_up_screen(dir.path);
    highlight.highlight_pulse = 191;
    highlight.highlight_pulse_step = -4;
  }
  void TearDown() override { EXPECT_TRUE(headless_errors().empty()); }

  Frame draw(float cursor, float editing = 0, float reset_prompt = 0) {
    draw_controls_screen(cursor, editing, reset_prompt);
    return headless_image(images.screen_image);
  }

  support::TempDir dir;
};

TEST_F(ControlsDrawing, FirstCallPlacesTheHighlightWithoutGliding) {
  const Frame f = draw(1);
  const Rect r = highlight_now();
  EXPECT_EQ(r.left, 64);
  EXPECT_EQ(r.top, 58);
  EXPECT_EQ(r.right, 224);
  EXPECT_EQ(r.bottom, 71);
  // Drawn in the pulse's blue, all but the four corner pixels.
  const uint32_t blue = 0xFF000000u | 191;
  EXPECT_EQ(f.at(65, 58), blue);
  EXPECT_EQ(f.at(64, 59), blue);
  EXPECT_EQ(f.at(223, 71), blue);
  const std::pair<int, int> corners[] = {{64, 58}, {224, 58}, {64, 71}, {224, 71}};
  for (auto [x, y] : corners) EXPECT_EQ(f.at(x, y), kBlack);
}

// The highlight glides each coordinate by a third of what is left, rounded up.
TEST_F(ControlsDrawing, HighlightGlidesTowardItsTarget) {
  enum { kLeft, kTop, kRight, kBottom };
  struct Case {
    const char* what;
    float from_cursor, from_editing, to_cursor, to_editing;
    int coordinate;
    std::vector<int> steps;  // signed moves, one per frame, then it rests
  };
  const std::vector<Case> cases = {
      {"one row down, top", 1, 0, 2, 0, kTop, {5, 3, 2, 2, 1, 1}},
      {"one row down, bottom", 1, 0, 2, 0, kBottom, {5, 3, 2, 2, 1, 1}},
      {"one row down, left stays", 1, 0, 2, 0, kLeft, {}},
      {"8 to 9, top", 8, 0, 9, 0, kTop, {-33, -22, -15, -10, -6, -4, -3, -2, -1, -1, -1}},
      {"8 to 9, left stays", 8, 0, 9, 0, kLeft, {}},
      {"edit mode, left", 1, 0, 1, -1, kLeft, {55, 37, 24, 16, 11, 7, 5, 3, 2, 2, 1, 1}},
      {"edit mode, right", 1, 0, 1, -1, kRight, {9, 6, 4, 3, 2, 1, 1}},
      {"leaving edit mode, right", 1, -1, 1, 0, kRight, {-9, -6, -4, -3, -2, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    highlight = HighlightState{};
    draw(c.from_cursor, c.from_editing);  // placed at once
    int at = coordinate(highlight_now(), c.coordinate);
    for (int expected : c.steps) {
      draw(c.to_cursor, c.to_editing);
      const int now = coordinate(highlight_now(), c.coordinate);
      EXPECT_EQ(now - at, expected);
      at = now;
    }
    draw(c.to_cursor, c.to_editing);
    EXPECT_EQ(coordinate(highlight_now(), c.coordinate), at) << "still moving after the last step";
  }
}

TEST_F(ControlsDrawing, PulseRunsBetween63And191) {
  std::vector<int> drawn;  // the blue of the highlight in each frame
  for (int i = 0; i < 66; ++i) drawn.push_back(static_cast<int>(draw(1).at(65, 70) & 0xFF));
  EXPECT_EQ(drawn[0], 191);
  EXPECT_EQ(drawn[1], 187);
  EXPECT_EQ(drawn[32], 63);
  EXPECT_EQ(drawn[33], 67);
  EXPECT_EQ(drawn[64], 191);
  EXPECT_EQ(drawn[65], 187);
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_EQ(std::abs(drawn[i] - drawn[i - 1]), 4) << i;
}

TEST_F(ControlsDrawing, TextsAndMarksStandOnTheGrid) {
  const std::string title = "Change Controls (F1 for help)";
  const std::string choose = "     Change to what key?";
  const std::string f12 = " F12: Reset default controls";
  const std::string really = "Really reset to default?  Y/N";
  const std::string mark_down(1, char(129)), mark_up(1, char(128));
  struct Case {
    float cursor, editing, reset_prompt;
    int x, y;
    std::string text;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 44, 30, title},          {1, -1, 0, 44, 30, choose},
      {1, 0, 0, 44, 44, f12},            {1, 0, -1, 44, 44, really},
      {1, -1, -1, 44, 30, choose},       {1, 0, 0, 28, 156, mark_down},
      {8, 0, 0, 284, 156, mark_down},    {9, 0, 0, 28, 58, mark_up},
      {16, 0, 0, 284, 58, mark_up},      {1, 0, 0, 236, 58, "Z"},
      {8, 0, 0, 236, 156, "1"},          {9, 0, 0, 236, 58, "2"},
      {16, 0, 0, 236, 156, "PgDn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(text_at(draw(c.cursor, c.editing, c.reset_prompt), c.x, c.y, c.text));
  }
}

// Labels end at column 24 by character count; button-icon labels sit 4 pixels left.
TEST_F(ControlsDrawing, LabelsOfBothPages) {
  const std::array<int, 17> label_x = {0, 72, 72, 72, 72, 72, 72, 80, 96, 96, 96, 44, 44, 52, 84, 44, 44};
  for (int c = 1; c <= 16; ++c) {
    SCOPED_TRACE(c);
    const Frame f = draw(static_cast<float>(c));
    const int y = 16 + 14 * (c < 9 ? c + 2 : c - 6);
    EXPECT_TRUE(text_at(f, label_x[c], y, controls.control_label(c)));
    EXPECT_TRUE(text_at(f, 236, y, controls.key_name(controls.control_key(c))));
  }
}

TEST_F(ControlsDrawing, BackdropAroundTheBox) {
  const Frame f = draw(1);
  EXPECT_EQ(f.at(0, 0), kBackdrop);
  EXPECT_EQ(f.at(19, 100), kBackdrop);
  EXPECT_EQ(f.at(301, 100), kBackdrop);
  EXPECT_EQ(f.at(160, 185), kBackdrop);
  EXPECT_EQ(f.at(20, 16), kBlack);
  EXPECT_EQ(f.at(300, 184), kBlack);
}

TEST_F(ControlsDrawing, KeyIndexZeroShowsAnEmptyName) {
  controls.control_key(3) = 0;
  Frame f;
  for (int i = 0; i < 20; ++i) f = draw(3, -1);
  EXPECT_EQ(highlight.highlight_target(1).x, 228);
  EXPECT_EQ(highlight.highlight_target(2).x, 242);
  EXPECT_EQ(highlight_now().right, 242);
  // Where the name would stand, only the highlight's blue shows.
  EXPECT_EQ(f.at(237, 90) & 0xFFFFFF00u, 0xFF000000u);
  EXPECT_GE(f.at(237, 90) & 0xFFu, 63u);
}

TEST_F(ControlsDrawing, DamagedBindingIsReportedNotRead) {
  controls.control_key(2) = 1.0e6f;
  draw(2, -1);
  ASSERT_FALSE(headless_errors().empty());
  EXPECT_EQ(headless_errors().front().text,
            "Error 9: Subscript out of range (key_name: 1e+06 is outside 0 to 103, from a key binding in "
            "tracker.dat)");
  headless_begin();  // forget the expected error
}

// ---- help pages -------------------------------------------------------------

const std::array<std::array<std::string, 10>, 2> kHelp = {{
    {" These controls can't be changed:", "     Arrow keys: Move cursor", "          Enter: Confirm",
     "            Esc: Cancel", "     F12: Reset all progress", "Choose a control you wish to",
     "change, press Enter, then press", "the key you wish to assign for",
     "that control, or Esc to cancel.", "    - Any key for next page -"},
    {"The first seven \"add a point of\"", "controls can only be assigned to",
     "letter, number, and some symbol", "keys.", " ", "Hold SHIFT when pressing these",
     "seven keys to add or subtract", "more than one point of EXP for", "that move.",
     "      - Any key to return -"},
}};

TEST(HelpPages, TwoPagesOverTheBackdropEachTurnedByAnyKey) {
  support::TempDir dir;
  support::write_fixture_data(dir.path);
  HeadlessConfig config;
  // Page 1 waits two idle frames before Esc turns it; F1 ends page 2.
  config.script = {ScriptStep{2, {kKeyEsc}}, ScriptStep{0, {kKeyF1}}};
  config.idle_reads_at_end = 1;
  int16_t help_pulse_after = 0;
  const HeadlessResult result = support::run_set_up(dir.path, config, [&help_pulse_after] {
    paint_backdrop();
    highlight.highlight_pulse = 100;
    show_help();
    help_pulse_after = highlight.highlight_pulse;
  });
  const std::vector<Frame>& help_frames = result.frames;
  EXPECT_TRUE(result.errors.empty());
  ASSERT_EQ(help_frames.size(), 4u) << "three frames of page 1, one of page 2";
  EXPECT_EQ(help_pulse_after, 100) << "the pulse stands still";

  for (int page = 0; page < 2; ++page) {
    const Frame& f = help_frames[page == 0 ? 0 : 3];
    for (int n = 1; n <= 10; ++n)
      EXPECT_TRUE(text_at(f, 28, 16 + 14 * n, kHelp[page][n - 1])) << "page " << page + 1;
    EXPECT_EQ(f.at(5, 5), kBackdrop);
    EXPECT_EQ(f.at(300, 184), kBlack);
  }
  // Page 2's box paints over page 1: after the single blank of line 5 nothing is left.
  EXPECT_EQ(help_frames[3].at(28 + fixture_glyph_width(' '), 86), kBlack);
  EXPECT_EQ(help_frames[1].pixels, help_frames[0].pixels) << "a page is drawn once, then only shown";
}

// ---- the window's picture ------------------------------------------------------

// Run by tests/e2e/controls.sh only (it is disabled otherwise): the window's
// capture of the controls screen after F1, Down, Enter, B must equal, pixel
// for pixel, one of the frames that the headless run presents for the same
// keys once the highlight has settled (the pulse keeps changing its blue).
TEST(ControlsScreenWindow, DISABLED_CaptureMatchesHeadlessFrame) {
  const char* capture_path = std::getenv("ORVANTA_CAPTURE");
  const char* data_dir = std::getenv("ORVANTA_DATA");
  ASSERT_TRUE(capture_path && data_dir) << "set ORVANTA_CAPTURE and ORVANTA_DATA";

  std::vector<unsigned char> rgba;
  unsigned width = 0, height = 0;
  ASSERT_EQ(lodepng::decode(rgba, width, height, capture_path), 0u) << capture_path;
  ASSERT_EQ(width, 320u);
  ASSERT_EQ(height, 200u);

  support::TempDir dir;
  std::filesystem::copy(data_dir, dir.file("data"), std::filesystem::copy_options::recursive);
  HeadlessConfig config;
  config.idle_reads_at_end = 100;  // settle, then more than one pulse cycle
  const HeadlessResult result =
      support::run_tracker(dir, support::keys({kKeyF1, kKeyDown, kKeyEnter, "b"}), config);
  ASSERT_GE(result.frames.size(), 100u);

  size_t best = SIZE_MAX;
  for (size_t i = result.frames.size() - 80; i < result.frames.size(); ++i) {
    const Frame& f = result.frames[i];
    size_t differ = 0;
    for (size_t p = 0; p < f.pixels.size(); ++p) {
      const uint32_t rgb = (uint32_t{rgba[4 * p]} << 16) | (uint32_t{rgba[4 * p + 1]} << 8) | rgba[4 * p + 2];
      if ((f.pixels[p] & 0xFFFFFFu) != rgb) ++differ;
    }
    best = std::min(best, differ);
  }
  EXPECT_EQ(best, 0u) << "pixels that differ from the closest headless frame";
}

}  // namespace
