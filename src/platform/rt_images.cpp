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

// The end of the run of pixels that share s[i]'s alpha, at most n; several
// pixels are compared at a time.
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

// Kinds of run: every pixel clear, every pixel opaque, or to be blended.
constexpr uint32_t kClearRun = 0;
constexpr uint32_t kOpaqueRun = 255;
constexpr uint32_t kBlendRun = 1;
// Clear and opaque runs shorter than this that follow pixels to blend are
// blended with them: the blend gives the same pixels there, at less cost
// than a run of their own.
constexpr long kShortestRun = 8;

// Cuts a row of n pixels into runs, calling emit(from, to, kind) for each,
// left to right; neighbouring runs differ in kind.
template <typename Emit>
void for_each_run(const uint32_t* s, long n, Emit emit) {
  long start = 0;
  uint32_t kind = kBlendRun;
  for (long i = 0; i < n;) {
    const uint32_t a = s[i] >> 24;
    long end = i + 1;
    uint32_t k = kBlendRun;
    if (a == 0 || a == 255) {
      end = same_alpha_end(s, i, n);
      if (end - i >= kShortestRun || i == 0 || kind != kBlendRun) k = a;
    } else {
      while (end < n && (s[end] >> 24) - 1 < 254) ++end;  // alpha 1 to 254
    }
    if (k != kind && i > 0) {
      emit(start, i, kind);
      start = i;
    }
    kind = k;
    i = end;
  }
  if (n > 0) emit(start, n, kind);
}

// n source pixels of one kind of run onto the destination.
inline void put_run(const uint32_t* s, uint32_t* d, long n, uint32_t kind) {
  if (kind == kOpaqueRun) {
    std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
  } else if (kind != kClearRun) {
    if (n <= 2) {
      // The edge pixels of a sprite: not worth the setting up of a span.
      for (long i = 0; i < n; ++i) d[i] = rt_blend_pixel(s[i], d[i]);
    } else {
      rt_blend_span(s, d, n);
    }
  }
}

// A row of n source pixels whose runs are not known: found on the way.
void put_row_scanned(const uint32_t* s, uint32_t* d, long n) {
  for_each_run(s, n, [s, d](long from, long to, uint32_t kind) { put_run(s + from, d + from, to - from, kind); });
}

// Columns sx to sx + n - 1 of row y of an image with known runs; s and d
// point at the first pixel of the span in the source and the destination.
void put_row_from_runs(const RtAlphaRuns& runs, int64_t width, int64_t y, int64_t sx,
                       const uint32_t* s, uint32_t* d, int64_t n) {
  const uint32_t* first = runs.runs.data() + runs.row_start[static_cast<size_t>(y)];
  const uint32_t* last = runs.runs.data() + runs.row_start[static_cast<size_t>(y) + 1];
  // The run holding column sx: every row's first run starts at column 0.
  const uint32_t* run =
      std::upper_bound(first, last, sx, [](int64_t x, uint32_t r) { return x < int64_t{r >> 8}; }) - 1;
  const int64_t end = sx + n;
  for (; run != last; ++run) {
    const int64_t from = std::max<int64_t>(*run >> 8, sx);
    if (from >= end) break;
    const int64_t to = std::min<int64_t>(run + 1 != last ? int64_t{run[1] >> 8} : width, end);
    put_run(s + (from - sx), d + (from - sx), static_cast<long>(to - from), *run & 0xFFu);
  }
}

// Sums up every row of the image in runs, and whether it is opaque. A
// picture of more runs than a quarter of its pixels (noise) is not worth
// the memory: its copies scan it instead.
void build_runs(RtImage& image) {
  RtAlphaRuns& runs = image.runs;
  runs.version = image.version;
  runs.usable = false;
  runs.runs.clear();
  runs.row_start.clear();
  const size_t limit = image.pixels.size() / 4 + static_cast<size_t>(image.height);
  try {
    runs.row_start.reserve(static_cast<size_t>(image.height) + 1);
    for (int y = 0; y < image.height; ++y) {
      runs.row_start.push_back(static_cast<uint32_t>(runs.runs.size()));
      const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
      for_each_run(row, image.width, [&runs](long from, long, uint32_t kind) {
        runs.runs.push_back(static_cast<uint32_t>(from) << 8 | kind);
      });
      if (runs.runs.size() > limit) {
        runs.runs = {};
        runs.row_start = {};
        return;
      }
    }
    runs.row_start.push_back(static_cast<uint32_t>(runs.runs.size()));
    runs.usable = true;
  } catch (const std::bad_alloc&) {
    runs.runs = {};
    runs.row_start = {};
    return;
  }
  uint32_t all = 0xFFFFFFFFu;
  for (uint32_t p : image.pixels) all &= p;
  image.opaque = (all >> 24) == 0xFF ? 1 : 0;
}

// The runs of a source about to be copied from, or nullptr when its copies
// are to scan it: the runs are built at the second copy from one version.
const RtAlphaRuns* runs_for_copy(RtImage& image) {
  if (image.runs.version != image.version) {
    if (image.read_version != image.version) {
      image.read_version = image.version;
      return nullptr;
    }
    build_runs(image);
  }
  return image.runs.usable ? &image.runs : nullptr;
}

// Records a write: the image's runs are stale and its opaque state is
// opaque (1, 0 or -1 for not known).
void written(RtImage& image, int opaque) {
  image.opaque = opaque;
  ++image.version;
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

  // Taken before anything is written, so that they describe the source as
  // it was even when it is the destination.
  const bool opaque_source = src.opaque == 1;
  const RtAlphaRuns* runs = opaque_source ? nullptr : runs_for_copy(src);
  const bool opaque_block = opaque_source || src.opaque == 1;  // the runs may have found it so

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
  if (opaque_block) {
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    for (int64_t y = 0; y < h; ++y) std::memcpy(to + y * dst.width, from + y * from_stride, row_bytes);
  } else if (runs != nullptr) {
    for (int64_t y = 0; y < h; ++y)
      put_row_from_runs(*runs, src.width, sy + y, sx, from + y * from_stride, to + y * dst.width, w);
  } else {
    for (int64_t y = 0; y < h; ++y)
      put_row_scanned(from + y * from_stride, to + y * dst.width, static_cast<long>(w));
  }
  // Blending onto an opaque pixel leaves it opaque, onto any other it may
  // not; an opaque block over the whole destination leaves it opaque.
  const bool covered = w == dst.width && h == dst.height;
  written(dst, dst.opaque == 1 || (opaque_block && covered) ? 1 : -1);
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
  const long n = static_cast<long>(r.x2 - r.x1 + 1);
  const bool halving = (a == 127 || a == 128) && dst->opaque == 1;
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
  written(*dst, dst->opaque == 1 || (a == 255 && covered) ? 1 : -1);
}

void rt_clear_image(Color color) {
  RtImage* dst = rt_image_checked(store.dest);
  if (!dst) return;
  fill_pixels(dst->pixels.data(), dst->pixels.size(), color);
  written(*dst, (color >> 24) == 0xFF ? 1 : 0);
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
  bool changed = false;
  for (uint32_t& p : target->pixels) {
    if ((p & 0xFFFFFFu) == rgb) {
      p &= 0xFFFFFFu;
      changed = true;
    }
  }
  if (changed) written(*target, 0);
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
