// The image font: glyphs measured from the font image, drawn with blending.
#pragma once

#include <cstdint>
#include <string>

#include "game/point.h"
#include "platform/rt.h"
#include "platform/rt_table.h"

struct FontTables {
  RtArray<Image, 0, 0> font_image;
  RtArray<int8_t, 0, 0> font_height;
  RtArray2<int8_t, 0, 0, 0, 255> glyph_width;
  RtArray2<PointXY, 0, 0, 0, 255> glyph_origin;
};

extern FontTables fonts;

void load_font(int font, const std::string& file);
void draw_text(const std::string& text, int font, Image image, float x, float y);
