// The image font: glyph faces, the glyph pictures built from them, and the
// font image with its separator layout.
#pragma once

#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pic {

enum GlyphKind { kTextGlyph = 0, kMarkGlyph = 1, kCursorGlyph = 2 };

struct GlyphArt {
  int code;
  const char* rows;  // rows joined by '|'
  int kind;          // GlyphKind
};

constexpr int kFontHeight = 12;     // every glyph's height in pixels
constexpr int kFaceTop = 2;         // cell row of the cap line
constexpr uint32_t kFontKey = 0x00FF00FFu;        // 0xAARRGGBB: the transparent colour
constexpr uint32_t kFontSeparator = 0xFF00FFFFu;  // opaque cyan

const std::vector<GlyphArt>& printable_glyphs();
const std::vector<GlyphArt>& symbol_glyphs();

// The picture of one glyph, kFontHeight high, with its spacing included.
Canvas glyph_canvas(int code);
// A text drawn with the font, glyph after glyph.
Canvas text_canvas(const std::string& text);
int text_width(const std::string& text);

// The whole font image.
Picture make_font_picture();

}  // namespace pic
