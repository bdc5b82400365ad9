// Alpha blending of one 0xAARRGGBB pixel onto another, in integers that give
// exactly the results of the real-number rule: a colour byte becomes
// a/255 * s + (1 - a/255) * d, the alpha 255 * (1 - (1 - a/255)(1 - e/255)),
// both rounded to nearest. Neither quotient can land on a half (255 is odd),
// so rounding to nearest needs no tie rule here.
#pragma once

#include <cstdint>

// m / 255 rounded to nearest, for m from 0 to 65025.
inline uint32_t rt_div255(uint32_t m) {
  const uint32_t t = m + 128;
  return (t + (t >> 8)) >> 8;
}

// One colour byte of source s under alpha a onto destination byte d.
inline uint32_t rt_blend_channel(uint32_t s, uint32_t d, uint32_t a) {
  return rt_div255(a * s + (255 - a) * d);  // the value times 255, then divided
}

// The alpha of source alpha a onto destination alpha e.
inline uint32_t rt_blend_alpha(uint32_t a, uint32_t e) {
  return rt_div255(65025 - (255 - a) * (255 - e));
}

// Source pixel s onto destination pixel d.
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

// A run of n pixels that share one source alpha a (not 0 or 255), source(i)
// giving the i-th source pixel. Free of branches inside, so it vectorises.
template <typename Source>
inline void rt_blend_run(Source source, uint32_t* d, long n, uint32_t a) {
  const uint32_t na = 255 - a;
  if (a == 127 || a == 128) {
    for (long i = 0; i < n; ++i) {
      const uint32_t s = source(i), p = d[i];
      const uint32_t alpha = rt_div255(65025 - na * (255 - (p >> 24)));
      d[i] = (alpha << 24) | (((p & 0xFEFEFEu) + (s & 0xFEFEFEu)) >> 1);
    }
    return;
  }
  for (long i = 0; i < n; ++i) {
    const uint32_t s = source(i), p = d[i];
    const uint32_t alpha = rt_div255(65025 - na * (255 - (p >> 24)));
    const uint32_t r = rt_div255(a * ((s >> 16) & 0xFF) + na * ((p >> 16) & 0xFF));
    const uint32_t g = rt_div255(a * ((s >> 8) & 0xFF) + na * ((p >> 8) & 0xFF));
    const uint32_t b = rt_div255(a * (s & 0xFF) + na * (p & 0xFF));
    d[i] = (alpha << 24) | (r << 16) | (g << 8) | b;
  }
}
