// The fast ways through copies and boxes against the plain per-pixel blend:
// the span kernels for every alpha and byte, sprites of mixed rows and
// pictures known to be opaque copied cut at the edges, copies that follow
// changes of the source, copies within one image, the darkening box and
// large clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/blend.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"

namespace {

using Kernel = void (*)(const uint32_t*, uint32_t*, long);

struct NamedKernel {
  const char* name;
  Kernel kernel;
};

// The span kernels that this processor runs; rt_blend_span is the one the
// copies use, with its own way for the shortest spans.
std::vector<NamedKernel> kernels_here() {
  std::vector<NamedKernel> list = {{"chosen", rt_blend_span}};
#if RT_BLEND_X86
  list.push_back({"sse2", rt_blend_span_sse2});
  if (rt_blend_has_avx2()) list.push_back({"avx2", rt_blend_span_avx2});
#endif
  return list;
}

TEST(RuntimeBlendSpans, EveryKernelGivesThePerPixelBlendForEveryAlphaAndByte) {
  // For each source alpha a and source byte s, a row of 256 pixels over
  // every destination byte d: red takes (s, d) as they are, green and blue
  // other orders of them, and the destination alpha is d, so each channel
  // and the alpha meet every combination. The row goes in spans of 1 to 11
  // pixels, so that every kernel's ends are used.
  const std::vector<NamedKernel> kernels = kernels_here();
  std::vector<uint32_t> src(256), dst(256), want(256), got(256);
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t s = 0; s < 256; ++s) {
      for (uint32_t d = 0; d < 256; ++d) {
        src[d] = a << 24 | s << 16 | (s ^ 0x5Au) << 8 | (255 - s);
        dst[d] = d << 24 | d << 16 | (d ^ 0xA5u) << 8 | ((d * 7) & 0xFFu);
        want[d] = rt_blend_pixel(src[d], dst[d]);
      }
      for (const NamedKernel& k : kernels) {
        got = dst;
        long at = 0;
        for (long len = 1; at < 256; len = len % 11 + 1) {
          const long n = std::min<long>(len, 256 - at);
          k.kernel(src.data() + at, got.data() + at, n);
          at += n;
        }
        if (got == want) continue;
        for (int d = 0; d < 256; ++d)
          ASSERT_EQ(got[d], want[d]) << k.name << std::hex << " source " << src[d] << " onto " << dst[d];
      }
    }
  }
}

// ---- copies against a reference --------------------------------------------

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Rows of runs of random kinds and lengths: long and short clear and opaque
// runs, the halving alphas 127 and 128, and alphas in between; plus a clear
// row and an opaque row.
Picture mixed_sprite(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const uint32_t alphas[] = {0, 255, 127, 128, 1, 254, 200, 64};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const uint32_t a = y == 0 ? 0 : y == 1 ? 255 : alphas[rng() % 8];
      const int len = rng() % 3 == 0 ? 1 + static_cast<int>(rng() % 3) : 1 + static_cast<int>(rng() % 20);
      for (int i = 0; i < len && x < width; ++i, ++x) p.at(x, y) = a << 24 | (rng() & 0xFFFFFFu);
    }
  }
  return p;
}

// Opaque and translucent pixels of any colour.
Picture random_backdrop(int width, int height, uint32_t seed, bool opaque) {
  std::mt19937 rng(seed);
  Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (uint32_t& px : p.pixels) px = opaque ? 0xFF000000u | (rng() & 0xFFFFFFu) : static_cast<uint32_t>(rng());
  return p;
}

// The copy of the source rectangle (sx1, sy1)-(sx2, sy2) to top-left (dx, dy)
// done pixel by pixel.
Picture reference_copy(const Picture& src, Picture dst, int sx1, int sy1, int sx2, int sy2, int dx, int dy) {
  for (int y = sy1; y <= sy2; ++y)
    for (int x = sx1; x <= sx2; ++x) {
      const int tx = dx + x - sx1, ty = dy + y - sy1;
      if (x < 0 || y < 0 || x >= src.width || y >= src.height) continue;
      if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
      dst.at(tx, ty) = rt_blend_pixel(src.pixels[static_cast<size_t>(y) * src.width + x], dst.at(tx, ty));
    }
  return dst;
}

class RuntimeCopyPaths : public ::testing::Test {
 protected:
  void SetUp() override { headless_begin(); }
  void TearDown() override { EXPECT_TRUE(headless_errors().empty()); }

  Image load(const Picture& p) {
    std::string name = std::to_string(files_++);
    name.append(".png");
    const std::string path = dir_.file(name);
    support::write_png(path, p.pixels, p.width, p.height);
    const Image image = rt_load_image(path);
    EXPECT_GT(image, 0);
    return image;
  }

  // An opaque picture that the runtime knows to be opaque, as it knows the
  // screen: copied onto a new image cleared to an opaque colour.
  Image known_opaque(const Picture& p) {
    const Image image = rt_new_image(static_cast<float>(p.width), static_cast<float>(p.height));
    rt_set_dest(image);
    rt_clear_image(rt_rgb(0, 0, 0));
    rt_set_source(load(p));
    rt_put_image();
    return image;
  }

  support::TempDir dir_;
  int files_ = 0;
};

struct Cut {
  int sx1, sy1, sx2, sy2, dx, dy;
};

// Whole, inside, and cut at every edge of source and destination, starting
// and ending inside runs.
const Cut kCuts[] = {
    {0, 0, 60, 8, 0, 0},     {3, 1, 40, 7, 5, 2},     {17, 0, 18, 8, -1, 3},   {-5, -2, 70, 12, -7, -3},
    {10, 2, 59, 6, 20, 4},   {0, 0, 60, 8, 33, 9},    {45, 3, 60, 8, -40, -5}, {29, 4, 29, 4, 0, 0},
    {58, 0, 61, 8, 38, 0},   {1, 1, 12, 2, 30, -1},
};

TEST_F(RuntimeCopyPaths, CutCopiesMatchThePerPixelBlend) {
  // A sprite of mixed rows, whose alphas the copies read, and an opaque
  // picture known to be so, whose rows they copy whole.
  const Picture sprite = mixed_sprite(61, 9, 7);
  const Picture opaque = random_backdrop(61, 9, 6, true);
  const struct {
    const char* what;
    const Picture& picture;
    Image image;
  } sources[] = {{"mixed sprite", sprite, load(sprite)}, {"opaque picture", opaque, known_opaque(opaque)}};
  for (const auto& source : sources) {
    for (const bool opaque_target : {true, false}) {
      const Picture backdrop = random_backdrop(40, 12, opaque_target ? 1 : 2, opaque_target);
      for (const Cut& c : kCuts) {
        const Image target = load(backdrop);
        rt_set_source(source.image);
        rt_set_dest(target);
        rt_put_image(c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy);
        const Picture want = reference_copy(source.picture, backdrop, c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy);
        ASSERT_EQ(headless_image(target).pixels, want.pixels)
            << source.what << (opaque_target ? " onto opaque" : " onto translucent") << ", cut (" << c.sx1
            << "," << c.sy1 << ")-(" << c.sx2 << "," << c.sy2 << ") to (" << c.dx << "," << c.dy << ")";
      }
    }
  }
}

TEST_F(RuntimeCopyPaths, CopiesFollowEveryChangeOfTheSource) {
  // A sprite of mixed rows changed step by step: boxes and an opaque
  // picture over parts of it leave it with clear pixels; a box over all of
  // it leaves it wholly opaque; after another box over part of that, the
  // colour of the one over all of it made transparent leaves it opaque no
  // more; so does a clear to an opaque colour and then to a translucent
  // one. The copy after each change follows it.
  Picture sprite = mixed_sprite(61, 9, 7);
  const Image image = load(sprite);
  const Picture backdrop = random_backdrop(61, 9, 3, false);
  auto box = [&](int x1, int y1, int x2, int y2, Color color) {
    rt_set_dest(image);
    rt_draw_line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                 static_cast<float>(y2), color);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) sprite.at(x, y) = rt_blend_pixel(color, sprite.at(x, y));
  };
  auto check = [&](const char* what) {
    const Image target = load(backdrop);
    rt_set_source(image);
    rt_set_dest(target);
    rt_put_image();
    EXPECT_EQ(headless_image(target).pixels, reference_copy(sprite, backdrop, 0, 0, 60, 8, 0, 0).pixels)
        << what;
  };
  check("as loaded");
  box(5, 2, 30, 6, rt_rgba(10, 20, 30, 90));
  check("after a translucent box");
  box(40, 0, 60, 3, rt_rgb(4, 5, 6));
  check("after an opaque box over part of it");
  const Picture picture = random_backdrop(20, 4, 8, true);
  rt_set_source(known_opaque(picture));
  rt_set_dest(image);
  rt_put_image(0, 0, 19, 3, 30, 5);
  sprite = reference_copy(picture, sprite, 0, 0, 19, 3, 30, 5);
  check("after an opaque picture over part of it");
  box(0, 0, 60, 8, rt_rgb(1, 2, 3));
  check("after a box over all of it");
  box(10, 3, 50, 7, rt_rgb(4, 5, 6));
  check("after a box over part of that");
  rt_set_transparent_color(rt_rgb(1, 2, 3), image);
  for (uint32_t& p : sprite.pixels)
    if ((p & 0xFFFFFFu) == 0x010203u) p &= 0xFFFFFFu;
  check("after the transparent colour");
  rt_set_dest(image);
  rt_clear_image(rt_rgb(7, 8, 9));
  rt_clear_image(rt_rgba(7, 8, 9, 200));
  std::fill(sprite.pixels.begin(), sprite.pixels.end(), rt_rgba(7, 8, 9, 200));
  check("after the clears");
}

TEST_F(RuntimeCopyPaths, CopyWithinOneImageUsesTheSourceAsItWas) {
  const Picture sprite = mixed_sprite(61, 9, 11);
  const Picture opaque = random_backdrop(61, 9, 12, true);
  for (const bool known : {false, true}) {
    const Picture& p = known ? opaque : sprite;
    const Image image = known ? known_opaque(opaque) : load(sprite);
    rt_set_source(image);
    rt_set_dest(image);
    rt_put_image(2, 1, 50, 7, 7, 2);
    EXPECT_EQ(headless_image(image).pixels, reference_copy(p, p, 2, 1, 50, 7, 7, 2).pixels)
        << (known ? "opaque picture" : "mixed sprite");
  }
}

TEST_F(RuntimeCopyPaths, DarkeningBoxMatchesThePerPixelBlend) {
  // An opaque picture known to be so (the backdrop's case) and a
  // translucent one, darkened in part, then again over all of it.
  const Color darken = rt_rgba(0, 0, 0, 127);
  for (const bool opaque : {true, false}) {
    Picture p = random_backdrop(37, 5, opaque ? 4 : 5, opaque);
    const Image image = opaque ? known_opaque(p) : load(p);
    rt_set_dest(image);
    rt_draw_line(3, 1, 30, 3, darken);
    rt_draw_line(0, 0, 36, 4, rt_rgba(200, 100, 50, 128));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 37; ++x) {
        if (x >= 3 && x <= 30 && y >= 1 && y <= 3) p.at(x, y) = rt_blend_pixel(darken, p.at(x, y));
        p.at(x, y) = rt_blend_pixel(rt_rgba(200, 100, 50, 128), p.at(x, y));
      }
    EXPECT_EQ(headless_image(image).pixels, p.pixels) << (opaque ? "opaque" : "translucent");
  }
}

TEST_F(RuntimeCopyPaths, ClearFillsEveryPixelOfALargeImage) {
  for (auto [w, h] : {std::pair{1500, 3}, std::pair{1, 1}, std::pair{1023, 1}, std::pair{320, 200}}) {
    const Image image = rt_new_image(static_cast<float>(w), static_cast<float>(h));
    rt_set_dest(image);
    rt_clear_image(0x80A0B0C0u);
    EXPECT_EQ(headless_image(image).pixels, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0x80A0B0C0u))
        << w << "x" << h;
  }
}

}  // namespace
