#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support.h"
#include "text/font.h"

namespace {

constexpr uint32_t kClear = 0xFFFF00FFu;      // the transparent colour, pixel (0, 0)
constexpr uint32_t kSeparator = 0xFF00FF00u;  // pixel (1, 0)
constexpr uint32_t kBackground = 0xFF101010u;

// A picture in the font layout, with every glyph pixel a colour that tells
// code and position apart, and where each glyph should be measured.
struct FontPicture {
  int width = 0;
  int height = 0;
  int glyph_height = 0;
  std::vector<uint32_t> px;
  std::array<int, 256> widths{};
  std::array<int, 256> origin_x{};

  uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
  int top(int code) const { return 2 + (code / 16) * (glyph_height + 1); }
  static uint32_t glyph_pixel(int code, int gx, int gy) {
    return 0xFF000000u | static_cast<uint32_t>(code) << 16 | static_cast<uint32_t>(gx) << 8 |
           static_cast<uint32_t>(gy);
  }
};

// Glyph 16r must be at least 1 wide: its separator can never lie at x = 0.
FontPicture make_font(int h, const std::function<int(int)>& width_of) {
  FontPicture f;
  f.glyph_height = h;
  int row_width = 0;
  for (int r = 0; r < 16; ++r) {
    int x = 0;
    for (int k = 0; k < 16; ++k) {
      f.widths[16 * r + k] = width_of(16 * r + k);
      f.origin_x[16 * r + k] = x;
      x += f.widths[16 * r + k] + 1;
    }
    row_width = std::max(row_width, x);
  }
  f.width = row_width + 3;  // a little unread space right of the last separator
  f.height = 2 + 16 * (h + 1);
  f.px.assign(static_cast<size_t>(f.width) * f.height, kClear);
  f.at(1, 0) = kSeparator;
  f.at(0, 2 + h) = kSeparator;
  for (int code = 0; code < 256; ++code) {
    const int t = f.top(code);
    for (int gx = 0; gx < f.widths[code]; ++gx)
      for (int gy = 0; gy < h; ++gy) f.at(f.origin_x[code] + gx, t + gy) = FontPicture::glyph_pixel(code, gx, gy);
    f.at(f.origin_x[code] + f.widths[code], t) = kSeparator;
  }
  return f;
}

int sample_width(int code) {
  if (code % 16 == 0) return 1 + (code / 16) % 4;  // 1 puts the first separator at x = 1
  if (code == 0x7E) return 0;                      // two separators side by side
  return 2 + code % 5;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_begin();
    fonts = FontTables{};
  }
  void TearDown() override { fonts = FontTables{}; }

  std::string write(const FontPicture& f, const std::string& name = "font.png") {
    const std::string path = dir_.file(name);
    support::write_png(path, f.px, f.width, f.height);
    return path;
  }

  void expect_measured(const FontPicture& f) {
    ASSERT_EQ(fonts.font_height(0), f.glyph_height);
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(fonts.glyph_width(0, code), f.widths[code]) << "code " << code;
      EXPECT_EQ(fonts.glyph_origin(0, code).x, f.origin_x[code]) << "code " << code;
      EXPECT_EQ(fonts.glyph_origin(0, code).y, f.top(code)) << "code " << code;
    }
  }

  support::TempDir dir_;
};

TEST_F(FontTest, MeasuresEveryGlyph) {
  FontPicture f = make_font(3, sample_width);
  // Pixels of the separator's colour but another alpha are no separators.
  f.at(0, 3) = kSeparator & 0x80FFFFFFu;
  f.at(f.origin_x[0x41] + 1, f.top(0x41)) = kSeparator & 0x00FFFFFFu;
  load_font(0, write(f));
  EXPECT_TRUE(headless_errors().empty());
  expect_measured(f);

  const Frame image = headless_image(fonts.font_image(0));
  ASSERT_EQ(image.width, f.width);
  EXPECT_EQ(image.at(0, 0), kClear & 0x00FFFFFFu);  // transparent, itself included
  EXPECT_EQ(image.at(1, 0), kSeparator);
}

TEST_F(FontTest, HeightZeroAndTheSharedFixtureFont) {
  FontPicture f = make_font(0, [](int code) { return code % 16 == 0 ? 1 : 2; });
  load_font(0, write(f));
  EXPECT_TRUE(headless_errors().empty());
  expect_measured(f);

  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = support::fixture_font_pixels(w, h);
  support::write_png(dir_.file("fixture.png"), pixels, w, h);
  load_font(0, dir_.file("fixture.png"));
  EXPECT_TRUE(headless_errors().empty());
  EXPECT_EQ(fonts.font_height(0), support::kFixtureFontHeight);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(fonts.glyph_width(0, code), support::fixture_glyph_width(code)) << code;
}

// What drawing text must leave on a target of kBackground, glyph by glyph
// from the picture itself.
std::vector<uint32_t> reference(const FontPicture& f, const std::string& text, int x, int y, int tw,
                                int th) {
  std::vector<uint32_t> out(static_cast<size_t>(tw) * th, kBackground);
  int pen = x;
  for (const char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    for (int gx = 0; gx < f.widths[code]; ++gx) {
      for (int gy = 0; gy < f.glyph_height; ++gy) {
        const uint32_t s = f.px[static_cast<size_t>(f.top(code) + gy) * f.width + f.origin_x[code] + gx];
        const int dx = pen + gx, dy = y + gy;
        const bool clear = (s & 0xFFFFFFu) == (kClear & 0xFFFFFFu) || (s >> 24) == 0;
        if (dx >= 0 && dy >= 0 && dx < tw && dy < th && !clear) out[static_cast<size_t>(dy) * tw + dx] = s;
      }
    }
    pen += f.widths[code];
  }
  return out;
}

TEST_F(FontTest, DrawsGlyphAfterGlyphClippedToTheTarget) {
  FontPicture f = make_font(4, sample_width);
  // Pixels in the transparent colour never reach the target, whatever alpha
  // the file gave them.
  f.at(f.origin_x[0x42] + 1, f.top(0x42) + 1) = kClear & 0x80FFFFFFu;
  f.at(f.origin_x[0x42] + 2, f.top(0x42) + 2) = kClear;
  load_font(0, write(f));
  ASSERT_TRUE(headless_errors().empty());

  constexpr int kW = 40, kH = 30;
  const Image target = rt_new_image(kW, kH);
  const Image other = rt_new_image(8, 8);
  struct Case {
    std::string text;
    int x, y;
  };
  const Case cases[] = {
      {"A", 10, 20},
      {"AB", 10, 20},
      {"", 10, 20},
      {"A~B", 10, 20},            // a width-0 glyph draws nothing and keeps the pen
      {"B~", 10, 20},
      {"\xC8\x01\x7F" "AB", 3, 3},  // every byte is a glyph
      {"BABAB", -7, 5},           // left edge
      {"BABAB", 30, 5},           // right edge
      {"AB", 5, -2},              // top edge
      {"AB", 5, 28},              // bottom edge
      {"AB", -100, -100},         // wholly outside
  };
  for (const Case& k : cases) {
    rt_set_dest(target);
    rt_clear_image(kBackground);
    rt_set_dest(other);  // draw_text chooses its own target
    draw_text(k.text, 0, target, static_cast<float>(k.x), static_cast<float>(k.y));
    EXPECT_EQ(headless_image(target).pixels, reference(f, k.text, k.x, k.y, kW, kH))
        << "\"" << k.text << "\" at " << k.x << "," << k.y;
  }
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(FontTest, AFontWithoutTheLayoutIsReportedAndNotScannedPastItsEdge) {
  struct Case {
    const char* name;
    std::function<FontPicture()> picture;
    std::string what;
  };
  const Case cases[] = {
      {"no height mark",
       [] {
         FontPicture f = make_font(3, sample_width);
         f.at(0, 5) = kClear;
         return f;
       },
       "no separator in column 0"},
      {"one pixel",
       [] {
         FontPicture f;
         f.width = f.height = 1;
         f.px = {kClear};
         return f;
       },
       "no separator in column 0"},
      {"short row",
       [] {
         FontPicture f = make_font(3, sample_width);
         for (int k = 9; k < 16; ++k) f.at(f.origin_x[7 * 16 + k] + f.widths[7 * 16 + k], f.top(7 * 16)) = kClear;
         return f;
       },
       "glyph row 7 has only 9 separators"},
      {"rows cut off",
       [] {
         FontPicture f = make_font(3, sample_width);
         f.height = 16 + 16 * 3;  // one line short of the last glyph row
         f.px.resize(static_cast<size_t>(f.width) * f.height);
         return f;
       },
       "glyph rows run past the image's last line"},
      {"too tall",
       [] { return make_font(130, [](int) { return 1; }); },
       "glyph height 130 is above 127"},
      {"too wide",
       [] { return make_font(2, [](int code) { return code == 17 ? 130 : 1; }); },
       "glyph 17 is 130 pixels wide, above 127"},
  };
  for (const Case& k : cases) {
    headless_begin();
    fonts = FontTables{};
    const std::string path = write(k.picture(), std::string(k.name) + ".png");
    load_font(0, path);
    ASSERT_EQ(headless_errors().size(), 1u) << k.name;
    EXPECT_EQ(headless_errors()[0].number, 259) << k.name;
    EXPECT_NE(headless_errors()[0].text.find(path + ": " + k.what), std::string::npos)
        << k.name << ": " << headless_errors()[0].text;
  }

  // Measuring stops at the fault: rows before it are kept, the rest stay 0.
  EXPECT_EQ(fonts.glyph_width(0, 16), 1);
  EXPECT_EQ(fonts.glyph_width(0, 17), 0);
  EXPECT_EQ(fonts.glyph_origin(0, 18).x, 0);
}

TEST_F(FontTest, TheSmallestPictureThatHoldsTheRowsLoads) {
  FontPicture f = make_font(3, sample_width);
  f.height = 17 + 16 * 3;  // no line below the last glyph row
  f.px.resize(static_cast<size_t>(f.width) * f.height);
  load_font(0, write(f));
  EXPECT_TRUE(headless_errors().empty());
  expect_measured(f);
}

TEST_F(FontTest, AMissingFileIsAnInvalidHandleAndDrawsNothing) {
  load_font(0, dir_.file("absent.png"));
  ASSERT_EQ(headless_errors().size(), 1u);
  EXPECT_EQ(headless_errors()[0].number, 258);
  EXPECT_EQ(fonts.font_height(0), 0);
  EXPECT_EQ(fonts.glyph_width(0, 'A'), 0);

  const Image target = rt_new_image(10, 10);
  draw_text("AB", 0, target, 0, 0);
  EXPECT_EQ(headless_errors().size(), 1u);  // not once per frame
  for (uint32_t p : headless_image(target).pixels) EXPECT_EQ(p, 0u);

  draw_text("AB", 1, target, 0, 0);  // a font slot that does not exist
  ASSERT_EQ(headless_errors().size(), 2u);
  EXPECT_EQ(headless_errors()[1].number, 9);
}

}  // namespace
