#pragma once
#include <cstdint>

// A screen position, panel corner or glyph origin.
struct PointXY {
  int16_t x = 0;
  int16_t y = 0;
};
