/*
 * Builds the font image. Each code 0..255 gets a 12-pixel-high glyph picture: '#' rows of art,
 * looked up by code, drawn with a one-pixel dark outline and a per-row face colour; codes 131 to
 * 133 take button icons instead, and codes with no art get a dim hollow box. glyph_canvas is the
 * one source for text_width, text_canvas and make_font_picture, so measured widths always match
 * drawn ones. make_font_picture lays the glyphs out in 16 rows of 16 on a key-coloured background,
 * each glyph followed by a separator pixel, with marks for the height that its final check depends
 * on.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "pictures/art.h"
#include "pictures/font_art.h"

namespace pic {

namespace {

// The printable list is searched before the symbol list, so a code present in both takes its
// printable art; nullptr means neither list has it.
const GlyphArt* find_art(int code) {
  for (const auto* list : {&printable_glyphs(), &symbol_glyphs()}) {
    for (const GlyphArt& g : *list) {
      if (g.code == code) return &g;
    }
  }
  return nullptr;
}

// Starts with one empty row so that "ab|cd" gives {"ab", "cd"}; an empty string gives one empty
// row and a trailing '|' adds an empty last row.
std::vector<std::string> split_rows(const char* rows) {
  std::vector<std::string> out(1);
  for (const char* p = rows; *p; ++p) {
    if (*p == '|') out.emplace_back();
    else out.back() += *p;
  }
  return out;
}

// The face colour of a cell row: bright at the top, warmer towards the foot.
Rgba face_colour(int kind, int row) {
  // For text glyphs t is 0 at the cap line (row 2) and reaches 1 at row 11; rows above clamp to 0,
  // and row 6 gives t = 4/9. Other kinds ramp from row 0 to 1 at row 10.
  if (kind == kTextGlyph) {
    const double t = clamp01((row - kFaceTop) / 9.0);
    return mix(rgb(255, 253, 246), rgb(206, 198, 182), t);
  }
  const double t = clamp01(row / 10.0);
  return mix(rgb(255, 228, 120), rgb(232, 150, 36), t);
}

const Rgba kOutline = rgb(22, 18, 34);

// A glyph drawn from its face rows with a one-pixel outline all round.
Canvas face_glyph(const GlyphArt& art) {
  // Every row must be as wide as the first, or a logic_error names the glyph code. The canvas is
  // two columns wider than the face so the outline fits on both sides: a 5-wide face gives a
  // 7-wide glyph.
  const std::vector<std::string> rows = split_rows(art.rows);
  const int face_w = static_cast<int>(rows[0].size());
  const int w = face_w + 2;
  const int top = art.kind == kCursorGlyph ? 0 : kFaceTop;
  std::vector<std::vector<bool>> face(kFontHeight, std::vector<bool>(w, false));
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != rows[0].size()) throw std::logic_error("ragged glyph " + std::to_string(art.code));
    for (int c = 0; c < face_w; ++c) {
      if (rows[r][c] == '#') face[top + r][1 + c] = true;
    }
  }
  Canvas g = new_canvas(w, kFontHeight);
  for (int y = 0; y < kFontHeight; ++y) {
    for (int x = 0; x < w; ++x) {
      if (face[y][x]) {
        g.at(x, y) = face_colour(art.kind, y);
        continue;
      }
      // A pixel outside the face becomes outline when any of its eight neighbours is face; the
      // bounds test keeps the 3x3 scan on the canvas, and pixels with no face neighbour keep
      // new_canvas's default colour.
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx >= 0 && sy >= 0 && sx < w && sy < kFontHeight && face[sy][sx]) near = true;
        }
      }
      if (near) g.at(x, y) = kOutline;
    }
  }
  return g;
}

// Codes that no text uses show a small, dim hollow box.
Canvas missing_glyph() {
  // The box is built as a text glyph; face pixels have red near 1 while the outline's is 22/255,
  // so the red > 0.5 test greys only the face and leaves the outline dark.
  Canvas g = face_glyph(GlyphArt{0, "....|####|#..#|#..#|#..#|#..#|####", kTextGlyph});
  for (Rgba& p : g.px) {
    if (p.a > 0 && p.r > 0.5) p = rgb(132, 128, 140);
  }
  return g;
}

}  // namespace

Canvas glyph_canvas(int code) {
  // Codes 131, 132 and 133 become button_icon for buttons 1, 2 and 3 at flash 0, before the art
  // lists are searched.
  if (code >= 131 && code <= 133) return button_icon(code - 130, 0);
  if (const GlyphArt* art = find_art(code)) return face_glyph(*art);
  return missing_glyph();
}

int text_width(const std::string& text) {
  int w = 0;
  // Each glyph is built only to read its width; the cast through unsigned char keeps codes
  // 128..255 from turning negative.
  for (const char ch : text) w += glyph_canvas(static_cast<unsigned char>(ch)).w;
  return w;
}

Canvas text_canvas(const std::string& text) {
  Canvas out = new_canvas(text_width(text), kFontHeight);
  int pen = 0;
  for (const char ch : text) {
    const Canvas g = glyph_canvas(static_cast<unsigned char>(ch));
    copy_into(out, g, pen, 0);
    pen += g.w;
  }
  return out;
}

Picture make_font_picture() {
  std::vector<Canvas> glyphs;
  for (int code = 0; code < 256; ++code) glyphs.push_back(glyph_canvas(code));
  // A row's width is the sum of its glyph widths plus one separator pixel per glyph; the image
  // takes the widest row, and never less than 2 columns.
  int width = 2;
  for (int r = 0; r < 16; ++r) {
    int row_w = 0;
    for (int k = 0; k < 16; ++k) row_w += glyphs[16 * r + k].w + 1;
    width = std::max(width, row_w);
  }
  // Two header rows, then 16 bands of 12 glyph rows plus one spare row each: 2 + 16 * 13 = 210.
  const int height = 2 + 16 * (kFontHeight + 1);
  Picture p = to_picture(new_canvas(width, height));
  // put and get convert between 0xAARRGGBB words and the Picture's R, G, B, A byte order.
  auto put = [&](int x, int y, uint32_t argb) {
    uint8_t* q = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
    q[0] = static_cast<uint8_t>(argb >> 16);
    q[1] = static_cast<uint8_t>(argb >> 8);
    q[2] = static_cast<uint8_t>(argb);
    q[3] = static_cast<uint8_t>(argb >> 24);
  };
  auto get = [&](int x, int y) {
    const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
    return static_cast<uint32_t>(q[3]) << 24 | static_cast<uint32_t>(q[0]) << 16 |
           static_cast<uint32_t>(q[1]) << 8 | q[2];
  };
  // Every pixel outside the glyphs carries the transparent colour.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) put(x, y, kFontKey);
  }
  // The second mark sits at row 2 + 12 = 14, the first row below band 0's glyph rows.
  put(1, 0, kFontSeparator);
  put(0, 2 + kFontHeight, kFontSeparator);  // column 0 marks the height
  for (int r = 0; r < 16; ++r) {
    // Band r starts at 2 + 13r, so band 1 starts at row 15.
    const int top = 2 + r * (kFontHeight + 1);
    int x = 0;
    for (int k = 0; k < 16; ++k) {
      const Picture g = to_picture(glyphs[16 * r + k]);
      for (int gy = 0; gy < g.h; ++gy) {
        for (int gx = 0; gx < g.w; ++gx) {
          const uint8_t* q = &g.rgba[(static_cast<size_t>(gy) * g.w + gx) * 4];
          // Fully transparent glyph pixels are skipped so the key colour stays behind them.
          if (q[3] == 0) continue;
          uint32_t argb = static_cast<uint32_t>(q[3]) << 24 | static_cast<uint32_t>(q[0]) << 16 |
                          static_cast<uint32_t>(q[1]) << 8 | q[2];
          // Keep glyph pixels clear of the two marker colours.
          if ((argb & 0xFFFFFF) == (kFontKey & 0xFFFFFF)) argb ^= 1;
          // Flipping the lowest blue bit moves a pixel off the key's colour or off the exact
          // separator, leaving it visually unchanged.
          if (argb == kFontSeparator) argb ^= 1;
          put(x + gx, top + gy, argb);
        }
      }
      x += g.w;
      // The separator goes on the band's top row just right of the glyph, and x then steps past
      // it.
      put(x, top, kFontSeparator);
      ++x;
    }
  }
  // The measuring scans rely on these; a broken layout is a generator bug.
  for (int y = 2; y < 2 + kFontHeight; ++y) {
    // Column 0 of band 0 must hold no separator above row 14; glyph pixels were moved off that
    // colour, so only a layout change can trip this.
    if (get(0, y) == kFontSeparator) throw std::logic_error("font: height mark too early");
  }
  return p;
}

}  // namespace pic
