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

// One row of source pixels blended onto the destination. Rows that are
// wholly opaque are copied at once and wholly clear rows skipped.
void blend_row(const uint32_t* s, uint32_t* d, int64_t n) {
  uint32_t all = 0xFFFFFFFFu;
  uint32_t any = 0;
  for (int64_t i = 0; i < n; ++i) {
    all &= s[i];
    any |= s[i];
  }
  if ((all >> 24) == 0xFF) {
    std::memmove(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
    return;
  }
  if ((any >> 24) == 0) return;
  if ((all >> 24) == (any >> 24)) {  // one alpha across the row
    rt_blend_run([s](long i) { return s[i]; }, d, static_cast<long>(n), any >> 24);
    return;
  }
  for (int64_t i = 0; i < n; ++i) d[i] = rt_blend_pixel(s[i], d[i]);
}

bool all_opaque(RtImage& image) {
  if (image.opaque < 0) {
    uint32_t all = 0xFFFFFFFFu;
    for (uint32_t p : image.pixels) all &= p;
    image.opaque = (all >> 24) == 0xFF ? 1 : 0;
  }
  return image.opaque == 1;
}

// After a blended write: blending onto an opaque pixel leaves it opaque,
// onto any other it may not.
void blended_into(RtImage& image) {
  if (image.opaque != 1) image.opaque = -1;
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
  if (all_opaque(src)) {
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    for (int64_t y = 0; y < h; ++y) std::memcpy(to + y * dst.width, from + y * from_stride, row_bytes);
  } else {
    for (int64_t y = 0; y < h; ++y) blend_row(from + y * from_stride, to + y * dst.width, w);
  }
  blended_into(dst);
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
  if (!found) rt_error(RT_ERR_INVALID_HANDLE, "image " + std::to_string(image));
  return found;
}

Image rt_image_add(RtImage&& image) {
  if (store.images.size() >= static_cast<size_t>(INT32_MAX)) {
    rt_error(RT_ERR_OUT_OF_MEMORY, "too many images");
    return 0;
  }
  store.images.push_back(std::make_unique<RtImage>(std::move(image)));
  return static_cast<Image>(store.images.size());
}

Image rt_screen() { return store.screen; }

void rt_reset_images() { store = ImageStore{}; }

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
  image.opaque = 0;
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
  for (int64_t y = r.y1; y <= r.y2; ++y) {
    uint32_t* row = dst->pixels.data() + y * dst->width;
    if (a == 255) {
      std::fill(row + r.x1, row + r.x2 + 1, color);
    } else {
      rt_blend_run([color](long) { return color; }, row + r.x1, static_cast<long>(r.x2 - r.x1 + 1), a);
    }
  }
  blended_into(*dst);
}

void rt_clear_image(Color color) {
  RtImage* dst = rt_image_checked(store.dest);
  if (!dst) return;
  std::fill(dst->pixels.begin(), dst->pixels.end(), color);
  dst->opaque = (color >> 24) == 0xFF ? 1 : 0;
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
      target->opaque = 0;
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
