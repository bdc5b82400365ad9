// Alpha blending of one 0xAARRGGBB pixel onto another, in integers that give
// exactly the results of the real-number rule: a colour byte becomes
// a/255 * s + (1 - a/255) * d, the alpha 255 * (1 - (1 - a/255)(1 - e/255)),
// both rounded to nearest. Neither quotient can land on a half (255 is odd),
// so rounding to nearest needs no tie rule here.
#pragma once

#include <cstdint>

// One colour byte of source s under alpha a onto destination byte d.
inline uint32_t rt_blend_channel(uint32_t s, uint32_t d, uint32_t a) {
  const uint32_t m = a * s + (255 - a) * d;  // the value times 255
  return (2 * m + 255) / 510;
}

// The alpha of source alpha a onto destination alpha e.
inline uint32_t rt_blend_alpha(uint32_t a, uint32_t e) {
  const uint32_t n = 65025 - (255 - a) * (255 - e);  // the value times 255
  return (2 * n + 255) / 510;
}

inline uint32_t rt_blend_pixel(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  const uint32_t alpha = rt_blend_alpha(a, d >> 24) << 24;
  if (a == 127 || a == 128) {
    // The halving short cut: the mean of the two colours with each byte's
    // lowest bit dropped first.
    return alpha | (((d & 0xFEFEFEu) + (s & 0xFEFEFEu)) >> 1);
  }
  const uint32_t r = rt_blend_channel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a);
  const uint32_t g = rt_blend_channel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a);
  const uint32_t b = rt_blend_channel(s & 0xFF, d & 0xFF, a);
  return alpha | (r << 16) | (g << 8) | b;
}
