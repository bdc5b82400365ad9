// The shipped pictures: the font measures and fits the screens' texts, the
// sprite sheet has a picture in every cell the screens copy, and the
// generator still makes the committed files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "pictures/pictures.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"
#include "text/font.h"

namespace {

// ORVANTA_SOURCE_DIR must come from the build as a string; the tests read the committed data files
// in the source tree.
const std::string kData = std::string(ORVANTA_SOURCE_DIR) + "/data/";

// Pixels are 32-bit values with alpha in the top byte; brightest takes the largest of the three
// lower bytes, so a darkness test ignores hue.
uint32_t alpha(uint32_t p) { return p >> 24; }
uint32_t brightest(uint32_t p) {
  return std::max({(p >> 16) & 255u, (p >> 8) & 255u, p & 255u});
}

// ---- the font -----------------------------------------------------------------

class ShippedFont : public ::testing::Test {
 protected:
  // headless_begin runs before loading so the font image exists in the headless runtime; pixels
  // holds font 0's image for the helpers to index.
  void SetUp() override {
    headless_begin();
    load_font(0, kData + "font.png");
    pixels = headless_image(fonts.font_image(0));
  }
  int width(int code) const { return fonts.glyph_width(0, code); }
  // A string's width is the plain sum of its glyph widths; chars go through unsigned char so codes
  // above 127, such as 133, stay positive.
  int width(const std::string& text) const {
    int w = 0;
    for (const char ch : text) w += width(static_cast<unsigned char>(ch));
    return w;
  }
  // Counts only fully opaque pixels in the glyph's box, font_height tall and width(code) wide from
  // its origin; half-transparent edge pixels do not count.
  int opaque_pixels(int code) const {
    const PointXY o = fonts.glyph_origin(0, code);
    int n = 0;
    for (int y = 0; y < fonts.font_height(0); ++y) {
      for (int x = 0; x < width(code); ++x) n += alpha(pixels.at(o.x + x, o.y + y)) == 255;
    }
    return n;
  }
  Frame pixels;
};

TEST_F(ShippedFont, MeasuresWithoutErrorAndSitsOnTheTextRows) {
  // gtest streams the message only on failure, so front() is reached only when the list holds an
  // error.
  EXPECT_TRUE(headless_errors().empty()) << headless_errors().front().text;
  const int h = fonts.font_height(0);
  EXPECT_GE(h, 10);
  EXPECT_LE(h, 13);  // a line's glyphs stay inside its 14-pixel row
  // Every code 0 to 255 must keep its box inside the image, so at() never reads past it.
  for (int code = 0; code <= 255; ++code) {
    const PointXY o = fonts.glyph_origin(0, code);
    EXPECT_LE(o.x + width(code), pixels.width) << code;
    EXPECT_LE(o.y + h, pixels.height) << code;
  }
}

TEST_F(ShippedFont, EveryGlyphTheTextsUseHasAPicture) {
  // Covers printable ASCII and codes 128 to 133 that the texts use, skipping 127; each glyph must
  // be wider than 1 pixel and have more than 2 opaque pixels.
  for (int code = 33; code <= 133; ++code) {
    if (code == 127) continue;
    SCOPED_TRACE(code);
    EXPECT_GT(width(code), 1);
    EXPECT_GT(opaque_pixels(code), 2);
  }
  // The space must be blank but still take up width.
  EXPECT_GE(width(' '), 3);
  EXPECT_EQ(opaque_pixels(' '), 0);
  // The count dialog puts each digit, and the cursor under it, in an 8-pixel column.
  for (const char c : std::string("0123456789-")) EXPECT_LE(width(c), 8) << c;
  EXPECT_LE(width(130), 8);
}

TEST_F(ShippedFont, ButtonGlyphsAreTheSheetsButtonIcons) {
  const Image sheet = rt_load_image(kData + "graphics.png");
  const Frame s = headless_image(sheet);
  ASSERT_GT(s.width, 0);
  // Codes 131 to 133 are buttons 1 to 3, compared with the sheet's 12x12 cells at x 0 and y 163 +
  // 12*(b-1), so button 2 sits at y 175.
  for (int b = 1; b <= 3; ++b) {
    const int code = 130 + b;
    ASSERT_EQ(width(code), 12) << code;
    const PointXY o = fonts.glyph_origin(0, code);
    int same = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const uint32_t g = pixels.at(o.x + x, o.y + y), c = s.at(x, 163 + 12 * (b - 1) + y);
        // A transparent glyph pixel matches only a transparent sheet pixel; a visible one must
        // match all 32 bits, so 144 means the whole 12x12 cell matches.
        same += alpha(g) == 0 ? alpha(c) == 0 : g == c;
      }
    }
    EXPECT_EQ(same, 144) << "button " << b;
  }
}

TEST_F(ShippedFont, TheScreensTextsFitTheirPlaces) {
  // Controls screen: every label ends before the highlight's right edge.
  init_controls();
  for (int c = 1; c <= 16; ++c) {
    const std::string& label = controls.control_label(c);
    // Labels end at column 25 of an 8-pixel grid from x 20, and controls 1 to 10 move 4 pixels
    // left: a 10-character label for control 3 starts at 20 + 8*15 - 4 = 136.
    const int x = 20 + 8 * (25 - static_cast<int>(label.size())) + (c <= 10 ? -4 : 0);
    EXPECT_LE(x + width(label), 224) << "control " << c;
  }
  // Main screen: move names end before the panel at x 240.
  init_move_tables();
  // Seven characters with 13 move slots each, every name drawn from x 136.
  for (int ch = 1; ch <= 7; ++ch) {
    for (int slot = 1; slot <= 13; ++slot) {
      EXPECT_LE(136 + width(game.move_name(ch, slot)), 240) << game.move_name(ch, slot);
    }
  }
  // The longest texts of the boxes, against the boxes' right edges.
  const struct {
    std::string text;
    int x, right;
  } texts[] = {
      {"Change Controls (F1 for help)", 44, 300},
      {"Really reset to default?  Y/N", 44, 300},
      {"controls can only be assigned to", 28, 300},
      {"change, press Enter, then press", 28, 300},
      {"Enter: OK     Esc: Cancel", 60, 268},
      {std::string("Add how many  ") + static_cast<char>(133) + "?", 92, 268},
  };
  // Code 133 in the last text counts as a single glyph in the sum.
  for (const auto& t : texts) EXPECT_LE(t.x + width(t.text), t.right) << t.text;
}

// ---- the sprite sheet -----------------------------------------------------------

struct Cell {
  // Cells with the same name count as one kind; the difference check compares names by content.
  const char* name;
  int x, y, w, h;
  bool opaque;  // must cover its whole rectangle
};

// Laid out on the sheet: 8 portraits across y 0 (8*128 = 1024 wide), ring frames at y 128, button
// rows at 163, 175 and 187, digits at 199 and 222, panel rows at 238, 293 and 348, banners from
// 403 to 613, and the turn frame from 648 to 697.
std::vector<Cell> sheet_cells() {
  std::vector<Cell> cells;
  for (int k = 1; k <= 8; ++k) cells.push_back({"portrait", 128 * (k - 1), 0, 128, 128, true});
  for (int f = 0; f <= 5; ++f) cells.push_back({"ring icon", 35 * f, 128, 35, 35, false});
  for (int b = 1; b <= 3; ++b) {
    for (int s = 0; s <= 5; ++s) cells.push_back({"button icon", 12 * s, 163 + 12 * (b - 1), 12, 12, false});
  }
  for (int d = 0; d <= 9; ++d) {
    cells.push_back({"big digit", 16 * d, 199, 16, 23, false});
    cells.push_back({"small digit", 11 * d, 222, 11, 16, false});
  }
  for (int r = 0; r <= 2; ++r) {
    for (int f = 0; f <= 6; ++f) cells.push_back({"panel", 80 * f, 238 + 55 * r, 80, 55, false});
  }
  for (int c = 1; c <= 7; ++c) cells.push_back({"banner", 0, 368 + 35 * c, 192, 35, false});
  cells.push_back({"turn frame", 0, 648, 140, 50, false});
  return cells;
}

class ShippedSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_begin();
    sheet = headless_image(rt_load_image(kData + "graphics.png"));
    // 1024 by 698 is the extent of sheet_cells: the portrait row's width, and the turn frame's end
    // at 648 + 50.
    ASSERT_GE(sheet.width, 1024);
    ASSERT_GE(sheet.height, 698);
  }
  // Copies a cell row by row, so two cells of equal size compare with vector equality.
  std::vector<uint32_t> cell(const Cell& c) const {
    std::vector<uint32_t> out;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) out.push_back(sheet.at(c.x + x, c.y + y));
    }
    return out;
  }
  Frame sheet;
};

TEST_F(ShippedSheet, EveryCellHoldsAPictureAndFramesDiffer) {
  const std::vector<Cell> cells = sheet_cells();
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    const std::vector<uint32_t> px = cell(c);
    int visible = 0, full = 0;
    for (const uint32_t p : px) {
      visible += alpha(p) > 0;
      full += alpha(p) == 255;
    }
    // More than a fifth of the cell must be visible: a 12x12 button needs over 144/5 = 28 pixels.
    // Opaque cells need alpha 255 everywhere.
    EXPECT_GT(visible, static_cast<int>(px.size()) / 5);
    if (c.opaque) {
      EXPECT_EQ(full, static_cast<int>(px.size()));
    }
    // Cells of one kind (portraits, animation frames, digits) all differ.
    for (size_t j = 0; j < i; ++j) {
      if (std::string(cells[j].name) == c.name) {
        EXPECT_NE(cell(cells[j]), px) << "same as cell " << j;
      }
    }
  }
}

TEST_F(ShippedSheet, CellsLeaveRoomWhereTheScreensDrawOverOrBesideThem) {
  // The portrait covers the ring icon's first column and panel 5 its last two.
  for (int f = 0; f <= 5; ++f) {
    for (int y = 0; y < 35; ++y) {
      // Columns 0, 33 and 34 of each 35-pixel ring frame must be fully transparent in all 35 rows.
      for (const int x : {0, 33, 34}) EXPECT_EQ(alpha(sheet.at(35 * f + x, 128 + y)), 0u) << f << "," << x << "," << y;
    }
  }
  // Digits stand on a transparent ground.
  for (int d = 0; d <= 9; ++d) {
    // Only each digit cell's top-left pixel is checked.
    EXPECT_EQ(alpha(sheet.at(16 * d, 199)), 0u);
    EXPECT_EQ(alpha(sheet.at(11 * d, 222)), 0u);
  }
  // The turn frame is open or dark under the red bar and the seven icons.
  auto dark = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const uint32_t p = sheet.at(x, 648 + y);
        if (alpha(p) != 0 && brightest(p) > 64) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(dark(14, 14, 109, 17));
  // Icon boxes are 12x12 on a 16-pixel step: k 0 covers x 16 to 27, k 6 covers x 112 to 123.
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(dark(16 + 16 * k, 26, 27 + 16 * k, 37)) << k;
}

// ---- the generator ------------------------------------------------------------

TEST(PictureGenerator, RemakesTheCommittedFilesByteForByte) {
  support::TempDir dir;
  // An empty string means the generator succeeded; the byte comparison then needs its output to be
  // the same on every run.
  ASSERT_EQ(pic::write_pictures(dir.path), "");
  for (const char* name : {"font.png", "graphics.png", "icon.png"}) {
    const std::vector<uint8_t> made = support::read_bytes(dir.file(name));
    ASSERT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == support::read_bytes(kData + name)) << name << " differs from the generator's";
  }
}

TEST(PictureGenerator, ReportsAFolderItCannotWrite) {
  // Any other string reports a failure, here for a folder that does not exist.
  EXPECT_NE(pic::write_pictures("/nonexistent/folder"), "");
}

}  // namespace
