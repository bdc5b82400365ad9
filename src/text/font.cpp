// The image font. The font image marks its own layout: pixel (0, 0) is the
// transparent colour, pixel (1, 0) the separator colour; a separator in
// column 0 ends the first glyph row's height, and on the top line of each of
// the sixteen glyph rows sixteen separators close its sixteen glyphs.
#include "text/font.h"

#include <string>

FontTables fonts;

namespace {

constexpr int kGlyphsPerRow = 16;
constexpr int kRows = 16;
constexpr int kMaxSize = 127;  // heights and widths live in signed bytes

void bad_font(const std::string& file, const std::string& what) {
  rt_error(RT_ERR_BAD_FONT, rt_native_path(file) + ": " + what);
}

// True for a font slot the tables have; any other is reported once.
bool valid_slot(int font) {
  using Slots = decltype(fonts.font_height);
  if (font >= Slots::lo && font <= Slots::hi) return true;
  (void)fonts.font_height(font);  // reports the slot
  return false;
}

// Clears one slot's measurements, so a font that fails to measure leaves 0.
void clear_slot(int font) {
  fonts.font_height(font) = 0;
  for (int c = 0; c <= 255; ++c) {
    fonts.glyph_width(font, c) = 0;
    fonts.glyph_origin(font, c) = PointXY{};
  }
}

// Measures glyph row r, whose top line is t: origins x and widths of codes
// 16r to 16r + 15. False (after reporting) when the row lacks its layout.
bool measure_row(int font, const std::string& file, int r, int t, int width, int64_t separator) {
  const int first = kGlyphsPerRow * r;
  int e = 0;
  fonts.glyph_origin(font, first).x = 0;
  for (int k = 1; k <= kGlyphsPerRow; ++k) {
    do {
      ++e;
    } while (e < width && rt_read_pixel(static_cast<float>(e), static_cast<float>(t)) != separator);
    if (e >= width) {
      bad_font(file, "glyph row " + std::to_string(r) + " has only " + std::to_string(k - 1) +
                         " separators");
      return false;
    }
    const int code = first + k - 1;
    const int glyph = e - fonts.glyph_origin(font, code).x;
    if (glyph > kMaxSize) {
      bad_font(file, "glyph " + std::to_string(code) + " is " + std::to_string(glyph) +
                         " pixels wide, above 127");
      return false;
    }
    fonts.glyph_width(font, code) = static_cast<int8_t>(glyph);
    if (k < kGlyphsPerRow) fonts.glyph_origin(font, code + 1).x = static_cast<int16_t>(e + 1);
  }
  return true;
}

}  // namespace

void load_font(int font, const std::string& file) {
  if (!valid_slot(font)) return;
  clear_slot(font);
  const Image image = rt_load_image(file);
  fonts.font_image(font) = image;

  rt_set_source(image);  // the runtime reports a missing or undecodable file here
  if (image <= 0) return;
  const int64_t transparent = rt_read_pixel(0, 0);
  rt_set_transparent_color(static_cast<Color>(transparent), image);
  const int64_t separator = rt_read_pixel(1, 0);  // read after the transparency
  const int width = rt_image_width(image);
  const int height = rt_image_height(image);

  int h = -1;
  for (int y = 2; y < height; ++y) {
    if (rt_read_pixel(0, static_cast<float>(y)) == separator) {
      h = y - 2;
      break;
    }
  }
  if (h < 0) {
    bad_font(file, "no separator in column 0");
    return;
  }
  if (h > kMaxSize) {
    bad_font(file, "glyph height " + std::to_string(h) + " is above 127");
    return;
  }
  fonts.font_height(font) = static_cast<int8_t>(h);

  // The last glyph row's top line, and its last glyph line, must be inside.
  const int last_top = 2 + (kRows - 1) * (h + 1);
  if (last_top > height - 1 || last_top + h - 1 > height - 1) {
    bad_font(file, "glyph rows run past the image's last line");
    return;
  }

  for (int r = 0; r < kRows; ++r) {
    const int t = 2 + r * (h + 1);
    for (int k = 0; k < kGlyphsPerRow; ++k)
      fonts.glyph_origin(font, kGlyphsPerRow * r + k).y = static_cast<int16_t>(t);
  }
  for (int r = 0; r < kRows; ++r) {
    if (!measure_row(font, file, r, 2 + r * (h + 1), width, separator)) return;
  }
}

void draw_text(std::string_view text, int font, Image image, float x, float y) {
  rt_set_dest(image);
  if (!valid_slot(font)) return;
  const int h = fonts.font_height(font);
  if (h <= 0) return;  // nothing measured: every glyph is empty
  rt_set_source(fonts.font_image(font));
  float pen = x;
  for (const char ch : text) {
    const int c = static_cast<unsigned char>(ch);
    const int w = fonts.glyph_width(font, c);
    if (w <= 0) continue;
    const PointXY o = fonts.glyph_origin(font, c);
    rt_put_image(o.x, o.y, static_cast<float>(o.x + w - 1), static_cast<float>(o.y + h - 1), pen,
                 y);
    pen += static_cast<float>(w);
  }
}
