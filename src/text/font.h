// The image font: glyphs measured from the font image, drawn with blending.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/point.h"
#include "platform/rt.h"
#include "platform/rt_table.h"

struct FontTables {
  RtArray<Image, 0, 0> font_image{"font_image"};
  RtArray<int8_t, 0, 0> font_height{"font_height"};
  RtArray2<int8_t, 0, 0, 0, 255> glyph_width{"glyph_width"};
  RtArray2<PointXY, 0, 0, 0, 255> glyph_origin{"glyph_origin"};
};

extern FontTables fonts;

void load_font(int font, const std::string& file);
// Every byte of text is a glyph; the text is only read, so a literal costs no copy.
void draw_text(std::string_view text, int font, Image image, float x, float y);
