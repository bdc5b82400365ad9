// The image store and the drawing operations: copies and boxes blend, clears
// do not. Every coordinate is rounded to the nearest pixel, ties to even,
// and every rectangle is clipped in 64-bit integers before a pixel is
// touched, so no coordinate (huge, infinite or NaN) reaches memory.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "blend.h"
#include "rt.h"
#include "runtime_internal.h"

namespace {

constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

struct ImageStore {
  std::vector<std::unique_ptr<RtImage>> images;  // handle h is images[h - 1]
  std::vector<std::string> failed_loads;         // handle -h is failed_loads[h - 1]
  Image screen = 0;
  Image source = 0;
  Image dest = 0;
};

ImageStore store;

// A coordinate as a whole pixel; false for NaN. Infinite and huge values are
// held far outside any image, where clipping drops them.
bool to_pixel(float value, int64_t& out) {
  if (std::isnan(value)) return false;
  const double limit = 1.0e15;
  const double v = std::clamp(static_cast<double>(value), -limit, limit);
  out = static_cast<int64_t>(std::nearbyint(v));
  return true;
}

struct Rect {
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive, x1 <= x2, y1 <= y2
};

bool to_rect(float x1, float y1, float x2, float y2, Rect& r) {
  int64_t a, b, c, d;
  if (!to_pixel(x1, a) || !to_pixel(y1, b) || !to_pixel(x2, c) || !to_pixel(y2, d)) return false;
  r = {std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
  return true;
}

// The end of the stretch of pixels that share s[i]'s alpha, at most n;
// several pixels are compared at a time.
long same_alpha_end(const uint32_t* s, long i, long n) {
  const uint32_t alpha = s[i] & 0xFF000000u;
  long j = i + 1;
#if RT_BLEND_X86
  const __m128i want = _mm_set1_epi32(static_cast<int>(alpha));
  const __m128i alpha_bytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; j + 8 <= n; j += 8) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j)), want);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j + 4)), want);
    const __m128i differ = _mm_and_si128(_mm_or_si128(a, b), alpha_bytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) != 0xFFFF) break;
  }
#else
  for (; j + 8 <= n; j += 8) {
    uint32_t differ = 0;
    for (int k = 0; k < 8; ++k) differ |= s[j + k] ^ alpha;
    if ((differ >> 24) != 0) break;
  }
#endif
  while (j < n && (s[j] & 0xFF000000u) == alpha) ++j;
  return j;
}

// n pixels of one colour: a block filled in place, then copied onward in
// doubling pieces, which memcpy moves faster than a loop of stores.
void fill_pixels(uint32_t* p, size_t n, uint32_t color) {
  const size_t first = std::min<size_t>(n, 1024);
  std::fill(p, p + first, color);
  for (size_t done = first; done < n;) {
    const size_t piece = std::min(done, n - done);
    std::memcpy(p + done, p, piece * sizeof(uint32_t));
    done += piece;
  }
}

// Clear and opaque stretches shorter than this amid pixels to blend are
// blended with them: the blend gives the same pixels there, at less cost
// than a stretch of their own.
constexpr long kShortestStretch = 8;

// n source pixels of any alphas blended onto the destination.
inline void blend_pixels(const uint32_t* s, uint32_t* d, long n) {
  if (n <= 2) {
    // The edge pixels of a sprite: not worth the setting up of a span.
    for (long i = 0; i < n; ++i) d[i] = rt_blend_pixel(s[i], d[i]);
  } else {
    rt_blend_span(s, d, n);
  }
}

// One row of n source pixels onto the destination, its alphas read on the
// way: stretches of clear pixels are skipped, stretches of opaque ones
// copied with memcpy and the rest blended.
void put_row(const uint32_t* s, uint32_t* d, long n) {
  for (long i = 0; i < n;) {
    const uint32_t a = s[i] >> 24;
    if (a == 0 || a == 255) {
      const long end = same_alpha_end(s, i, n);
      if (a == 255) std::memcpy(d + i, s + i, static_cast<size_t>(end - i) * sizeof(uint32_t));
      i = end;
      continue;
    }
    // Pixels to blend, up to the next clear or opaque stretch long enough
    // to go its own way.
    long end = i + 1;
    while (end < n) {
      const uint32_t b = s[end] >> 24;
      if (b != 0 && b != 255) {
        ++end;
        continue;
      }
      const long stretch_end = same_alpha_end(s, end, n);
      if (stretch_end - end >= kShortestStretch) break;
      end = stretch_end;
    }
    blend_pixels(s + i, d + i, end - i);
    i = end;
  }
}

// Copies a w by h block from (sx, sy) of src to (dx, dy) of dst, clipped to
// both images.
void copy_block(RtImage& src, int64_t sx, int64_t sy, RtImage& dst, int64_t dx, int64_t dy,
                int64_t w, int64_t h) {
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, src.width - sx, dst.width - dx});
  h = std::min({h, src.height - sy, dst.height - dy});
  if (w <= 0 || h <= 0) return;

  const uint32_t* from = src.pixels.data() + sy * src.width + sx;
  int64_t from_stride = src.width;
  std::vector<uint32_t> held;
  if (&src == &dst) {
    // Copying within one image: take the source block first so that rows
    // already written are not read again.
    held.resize(static_cast<size_t>(w * h));
    for (int64_t y = 0; y < h; ++y)
      std::memcpy(held.data() + y * w, from + y * from_stride, static_cast<size_t>(w) * 4);
    from = held.data();
    from_stride = w;
  }
  uint32_t* to = dst.pixels.data() + dy * dst.width + dx;
  if (src.opaque) {
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    for (int64_t y = 0; y < h; ++y) std::memcpy(to + y * dst.width, from + y * from_stride, row_bytes);
  } else {
    for (int64_t y = 0; y < h; ++y) put_row(from + y * from_stride, to + y * dst.width, static_cast<long>(w));
  }
  // Blending onto an opaque pixel leaves it opaque, onto any other it may
  // not; an opaque source over the whole destination leaves it opaque.
  const bool covered = w == dst.width && h == dst.height;
  dst.opaque = dst.opaque || (src.opaque && covered);
}

bool current_pair(RtImage*& src, RtImage*& dst) {
  src = rt_image_checked(store.source);
  if (!src) return false;
  dst = rt_image_checked(store.dest);
  return dst != nullptr;
}

}  // namespace

RtImage* rt_image_find(Image image) {
  if (image <= 0 || static_cast<size_t>(image) > store.images.size()) return nullptr;
  return store.images[static_cast<size_t>(image) - 1].get();
}

RtImage* rt_image_checked(Image image) {
  RtImage* found = rt_image_find(image);
  if (found) return found;
  const int64_t failed = -int64_t{image};
  if (failed >= 1 && static_cast<uint64_t>(failed) <= store.failed_loads.size()) {
    rt_error(RT_ERR_INVALID_HANDLE, store.failed_loads[static_cast<size_t>(failed) - 1]);
  } else {
    rt_error(RT_ERR_INVALID_HANDLE, "image " + std::to_string(image));
  }
  return nullptr;
}

Image rt_image_add(RtImage&& image) {
  if (store.images.size() >= static_cast<size_t>(INT32_MAX)) {
    rt_error(RT_ERR_OUT_OF_MEMORY, "too many images");
    return 0;
  }
  store.images.push_back(std::make_unique<RtImage>(std::move(image)));
  return static_cast<Image>(store.images.size());
}

Image rt_image_add_failed(std::string what) {
  // Past that many failed loads (never in practice) the handle is a plain 0.
  if (store.failed_loads.size() >= static_cast<size_t>(INT32_MAX)) return 0;
  store.failed_loads.push_back(std::move(what));
  return -static_cast<Image>(store.failed_loads.size());
}

Image rt_screen() { return store.screen; }

void rt_reset_images() {
  store = ImageStore{};
}

std::string rt_native_path(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

Image rt_new_image(float width, float height) {
  int64_t w = 0, h = 0;
  if (!to_pixel(width, w) || !to_pixel(height, h) || w < 1 || h < 1) {
    rt_error(RT_ERR_OVERFLOW, "image size " + std::to_string(width) + " by " +
                                  std::to_string(height));
    return 0;
  }
  if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
    rt_error(RT_ERR_OUT_OF_MEMORY, "image of " + std::to_string(w) + " by " + std::to_string(h));
    return 0;
  }
  RtImage image;
  try {
    image.pixels.assign(static_cast<size_t>(w * h), 0u);
  } catch (const std::bad_alloc&) {
    rt_error(RT_ERR_OUT_OF_MEMORY, "image of " + std::to_string(w) + " by " + std::to_string(h));
    return 0;
  }
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  return rt_image_add(std::move(image));
}

void rt_set_screen(Image image) {
  if (!rt_image_checked(image)) return;
  store.screen = store.source = store.dest = image;
}

void rt_set_source(Image image) {
  if (rt_image_checked(image)) store.source = image;
}

void rt_set_dest(Image image) {
  if (rt_image_checked(image)) store.dest = image;
}

void rt_put_image() {
  RtImage *src, *dst;
  if (!current_pair(src, dst)) return;
  copy_block(*src, 0, 0, *dst, 0, 0, src->width, src->height);
}

void rt_put_image(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                  float dy2) {
  RtImage *src, *dst;
  if (!current_pair(src, dst)) return;
  Rect s, d;
  if (!to_rect(sx1, sy1, sx2, sy2, s) || !to_rect(dx1, dy1, dx2, dy2, d)) return;
  const int64_t w = std::min(s.x2 - s.x1, d.x2 - d.x1) + 1;
  const int64_t h = std::min(s.y2 - s.y1, d.y2 - d.y1) + 1;
  copy_block(*src, s.x1, s.y1, *dst, d.x1, d.y1, w, h);
}

void rt_put_image(float sx1, float sy1, float sx2, float sy2, float dx, float dy) {
  RtImage *src, *dst;
  if (!current_pair(src, dst)) return;
  Rect s;
  int64_t x, y;
  if (!to_rect(sx1, sy1, sx2, sy2, s) || !to_pixel(dx, x) || !to_pixel(dy, y)) return;
  copy_block(*src, s.x1, s.y1, *dst, x, y, s.x2 - s.x1 + 1, s.y2 - s.y1 + 1);
}

void rt_draw_line(float x1, float y1, float x2, float y2, Color color) {
  RtImage* dst = rt_image_checked(store.dest);
  if (!dst) return;
  Rect r;
  if (!to_rect(x1, y1, x2, y2, r)) return;
  r.x1 = std::max<int64_t>(r.x1, 0);
  r.y1 = std::max<int64_t>(r.y1, 0);
  r.x2 = std::min<int64_t>(r.x2, dst->width - 1);
  r.y2 = std::min<int64_t>(r.y2, dst->height - 1);
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  const uint32_t a = color >> 24;
  if (a == 0) return;
  const long n = static_cast<long>(r.x2 - r.x1 + 1);
  const bool halving = (a == 127 || a == 128) && dst->opaque;
  const uint32_t half = color & 0xFEFEFEu;
  for (int64_t y = r.y1; y <= r.y2; ++y) {
    uint32_t* row = dst->pixels.data() + y * dst->width + r.x1;
    if (a == 255) {
      std::fill(row, row + n, color);
    } else if (halving) {
      // The darkening of an opaque picture: the alpha stays 255, each
      // colour byte is the mean of the two with its lowest bit dropped.
      for (long i = 0; i < n; ++i) row[i] = 0xFF000000u | (((row[i] & 0xFEFEFEu) + half) >> 1);
    } else {
      rt_blend_run([color](long) { return color; }, row, n, a);
    }
  }
  const bool covered = n == dst->width && r.y2 - r.y1 + 1 == dst->height;
  dst->opaque = dst->opaque || (a == 255 && covered);
}

void rt_clear_image(Color color) {
  RtImage* dst = rt_image_checked(store.dest);
  if (!dst) return;
  fill_pixels(dst->pixels.data(), dst->pixels.size(), color);
  dst->opaque = (color >> 24) == 0xFF;
}

int64_t rt_read_pixel(float x, float y) {
  RtImage* src = rt_image_checked(store.source);
  if (!src) return -1;
  int64_t px, py;
  if (!to_pixel(x, px) || !to_pixel(y, py)) return -1;
  if (px < 0 || py < 0 || px >= src->width || py >= src->height) return -1;
  return src->pixels[static_cast<size_t>(py * src->width + px)];
}

void rt_set_transparent_color(Color color, Image image) {
  RtImage* target = rt_image_checked(image);
  if (!target) return;
  const uint32_t rgb = color & 0xFFFFFFu;
  for (uint32_t& p : target->pixels) {
    if ((p & 0xFFFFFFu) == rgb) {
      p &= 0xFFFFFFu;
      target->opaque = false;
    }
  }
}

Color rt_rgb(int r, int g, int b) {
  return 0xFF000000u + static_cast<uint32_t>(r) * 65536u + static_cast<uint32_t>(g) * 256u +
         static_cast<uint32_t>(b);
}

Color rt_rgba(int r, int g, int b, int a) {
  return static_cast<uint32_t>(a) * 16777216u + static_cast<uint32_t>(r) * 65536u +
         static_cast<uint32_t>(g) * 256u + static_cast<uint32_t>(b);
}

int rt_image_width(Image image) {
  RtImage* found = rt_image_checked(image);
  return found ? found->width : 0;
}

int rt_image_height(Image image) {
  RtImage* found = rt_image_checked(image);
  return found ? found->height : 0;
}
