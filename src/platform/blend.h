// Alpha blending of one 0xAARRGGBB pixel, source s of alpha a, onto
// another, destination d of alpha e, in integers:
// - a = 255 gives s and a = 0 gives d, unchanged;
// - a = 127 or 128: each colour byte is the mean of the two with the lowest
//   bit of each dropped first, (d >> 1) + (s >> 1), not the rule below;
// - any other a: each colour byte is a/255 * s + (1 - a/255) * d, rounded
//   to nearest;
// - for every a but 0 and 255, the alpha byte is
//   255 * (1 - (1 - a/255)(1 - e/255)), rounded to nearest.
// The integers of the last two give exactly those real-number results:
// neither quotient can land on a half (255 is odd), so rounding to nearest
// needs no tie rule here.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RT_BLEND_X86 1
#endif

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

// Spans: n source pixels of any alphas onto n destination pixels, each
// exactly as rt_blend_pixel gives it. The alpha rule is the colour rule
// with a source byte of 255, and the colour rule gives the destination at
// alpha 0 and the source at alpha 255, so one formula serves every pixel
// but those of alpha 127 and 128, whose colour bytes take the halving mean
// (d >> 1) + (s >> 1) instead. Several pixels go at once, in 16-bit lanes:
// a * s + (255 - a) * d + 128 stays below 65536, and (t * 257) >> 16 of it
// is the rounded quotient by 255.

inline void rt_blend_span_portable(const uint32_t* s, uint32_t* d, long n) {
  for (long i = 0; i < n; ++i) d[i] = rt_blend_pixel(s[i], d[i]);
}

#if RT_BLEND_X86

// Four pixels at a time (SSE2 is part of every x86-64).
inline void rt_blend_span_sse2(const uint32_t* s, uint32_t* d, long n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha_byte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  const __m128i c127 = _mm_set1_epi16(127), c257 = _mm_set1_epi16(257);
  const __m128i colour_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  // Two pixels: a the alpha in all four lanes, sc the source with alpha
  // 255, dc the destination.
  auto two = [&](__m128i a, __m128i sc, __m128i dc) {
    const __m128i t = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(a, sc), _mm_mullo_epi16(_mm_sub_epi16(c255, a), dc)), c128);
    const __m128i rule = _mm_mulhi_epu16(t, c257);
    const __m128i mean = _mm_add_epi16(_mm_srli_epi16(sc, 1), _mm_srli_epi16(dc, 1));
    const __m128i halving =
        _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi16(a, c127), _mm_cmpeq_epi16(a, c128)), colour_lanes);
    return _mm_or_si128(_mm_and_si128(halving, mean), _mm_andnot_si128(halving, rule));
  };
  long i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i a32 = _mm_srli_epi32(sp, 24);
    const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    const __m128i sx = _mm_or_si128(sp, alpha_byte);
    const __m128i lo =
        two(_mm_unpacklo_epi32(a16, a16), _mm_unpacklo_epi8(sx, zero), _mm_unpacklo_epi8(dp, zero));
    const __m128i hi =
        two(_mm_unpackhi_epi32(a16, a16), _mm_unpackhi_epi8(sx, zero), _mm_unpackhi_epi8(dp, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  rt_blend_span_portable(s + i, d + i, n - i);
}

// Eight pixels at a time, for processors with AVX2. The same steps as
// above; unpacking and packing work within each 128-bit half, so the
// pixels come back in their order.
__attribute__((target("avx2"))) inline void rt_blend_span_avx2(const uint32_t* s, uint32_t* d,
                                                                long n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha_byte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
  const __m256i c127 = _mm256_set1_epi16(127), c257 = _mm256_set1_epi16(257);
  const __m256i colour_lanes =
      _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
  auto two = [&](__m256i a, __m256i sc, __m256i dc) __attribute__((target("avx2"))) {
    const __m256i t = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(a, sc), _mm256_mullo_epi16(_mm256_sub_epi16(c255, a), dc)),
        c128);
    const __m256i rule = _mm256_mulhi_epu16(t, c257);
    const __m256i mean = _mm256_add_epi16(_mm256_srli_epi16(sc, 1), _mm256_srli_epi16(dc, 1));
    const __m256i halving = _mm256_and_si256(
        _mm256_or_si256(_mm256_cmpeq_epi16(a, c127), _mm256_cmpeq_epi16(a, c128)), colour_lanes);
    return _mm256_blendv_epi8(rule, mean, halving);
  };
  auto eight = [&](__m256i sp, __m256i dp) __attribute__((target("avx2"))) {
    const __m256i a32 = _mm256_srli_epi32(sp, 24);
    const __m256i a16 = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
    const __m256i sx = _mm256_or_si256(sp, alpha_byte);
    const __m256i lo = two(_mm256_unpacklo_epi32(a16, a16), _mm256_unpacklo_epi8(sx, zero),
                           _mm256_unpacklo_epi8(dp, zero));
    const __m256i hi = two(_mm256_unpackhi_epi32(a16, a16), _mm256_unpackhi_epi8(sx, zero),
                           _mm256_unpackhi_epi8(dp, zero));
    return _mm256_packus_epi16(lo, hi);
  };
  long i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), eight(sp, dp));
  }
  if (i < n) {
    // The last one to seven pixels through masked loads and a masked store,
    // which touch no memory past the span.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n - i)),
                                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
    const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, eight(sp, dp));
  }
}

inline bool rt_blend_has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

// The widest of the above that the processor runs.
inline void rt_blend_span(const uint32_t* s, uint32_t* d, long n) {
#if RT_BLEND_X86
  if (rt_blend_has_avx2()) {
    rt_blend_span_avx2(s, d, n);
  } else {
    rt_blend_span_sse2(s, d, n);
  }
#else
  rt_blend_span_portable(s, d, n);
#endif
}
