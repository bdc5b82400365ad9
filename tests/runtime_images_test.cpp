// The runtime's images: blending, clipping, the copy forms, boxes, pixel
// reads, the transparent colour, loading picture files and invalid handles.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/blend.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"

namespace {

// Quiet NaN and infinity feed the coordinate and size tests below, which expect such values to
// draw nothing, read -1 or be refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A new image painted pixel by pixel with opaque fill(x, y); leaves it the
// destination.
Image make_image(int w, int h, const std::function<uint32_t(int, int)>& fill) {
  const Image image = rt_new_image(static_cast<float>(w), static_cast<float>(h));
  rt_set_dest(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      // A box whose two corners coincide covers one pixel; boxes are inclusive of both corners.
      rt_draw_line(fx, fy, fx, fy, fill(x, y));
    }
  return image;
}

// A one-pixel image holding exactly p (clears do not blend).
Image pixel_image(uint32_t p) {
  const Image image = rt_new_image(1, 1);
  rt_set_dest(image);
  rt_clear_image(p);
  return image;
}

// Reads pixel (0, 0) of the frame the headless platform keeps for the image.
uint32_t only_pixel(Image image) { return headless_image(image).at(0, 0); }

// Each pixel gets its own opaque colour: red 0x10, green x, blue y, so (2, 1) gives 0xFF100201.
// The red byte differs from kDestMarker's, so a copied pixel can never be mistaken for an
// untouched one.
uint32_t source_marker(int x, int y) { return 0xFF000000u | 0x100000u | (x << 8) | y; }
constexpr uint32_t kDestMarker = 0xFF0A0B0Cu;

class RuntimeImages : public ::testing::Test {
 protected:
  // Every test in this fixture starts from headless_begin, so earlier images, current source and
  // destination, and recorded errors do not carry over.
  void SetUp() override { headless_begin(); }
};

// ---- blending -----------------------------------------------------------------

TEST(RuntimeBlend, IntegerFormulaMatchesTheRealNumberRuleForEveryByte) {
  // Every source byte, destination byte and alpha; colour and alpha rules
  // against the float formula rounded to nearest, ties to even.
  for (int a = 0; a < 256; ++a) {
    // f is the alpha as a fraction, so a = 255 gives 1 and the source byte alone, and a = 0 gives
    // the destination byte alone.
    const float f = static_cast<float>(a) / 255.0f;
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        // nearbyint rounds in the current rounding mode, which by default is to nearest, ties to
        // even. For a = 51 (f = 0.2), s = 100 and d = 200 this gives 0.2 * 100 + 0.8 * 200 = 180.
        const float want = std::nearbyint(f * static_cast<float>(s) + (1.0f - f) * static_cast<float>(d));
        const uint32_t got = rt_blend_channel(static_cast<uint32_t>(s), static_cast<uint32_t>(d),
                                              static_cast<uint32_t>(a));
        // FAIL() returns from the test at the first mismatch, so at most one of the 16.7 million
        // checks is reported.
        if (got != static_cast<uint32_t>(want)) {
          FAIL() << "colour a=" << a << " s=" << s << " d=" << d << " got " << got << " want " << want;
        }
      }
    for (int e = 0; e < 256; ++e) {
      // The resulting alpha is one minus the product of the two transparencies. For a = 0 and e =
      // 128 it is 255 * (1 - 127/255) = 128, and a = 255 always gives 255.
      const float want = std::nearbyint(255.0f * (1.0f - (1.0f - f) * (1.0f - static_cast<float>(e) / 255.0f)));
      const uint32_t got = rt_blend_alpha(static_cast<uint32_t>(a), static_cast<uint32_t>(e));
      if (got != static_cast<uint32_t>(want)) {
        FAIL() << "alpha a=" << a << " e=" << e << " got " << got << " want " << want;
      }
    }
  }
}

TEST_F(RuntimeImages, BlendCasesThroughACopy) {
  struct Case {
    const char* what;
    uint32_t source, dest, want;
  };
  // The cases cover alpha 0 and 255, values near a half, and destinations that are opaque, half
  // clear or fully clear.
  const Case cases[] = {
      {"black of alpha 127 halves, stays opaque", 0x7F000000u, 0xFF010203u, 0xFF000101u},
      {"alpha 127 halves bright colours too", 0x7F000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
      {"alpha 0 keeps the destination", 0x00FFFFFFu, 0xFF102030u, 0xFF102030u},
      {"alpha 255 copies", 0xFF405060u, 0x80102030u, 0xFF405060u},
      {"alpha 128 averages the even parts", 0x80FFFFFFu, 0xFF0A141Eu, 0xFF84898Eu},
      {"alpha 127 onto a clear pixel", 0x7F204060u, 0x00000000u, 0x7F102030u},
      {"mid alpha rounds each byte", 0xC8C86400u, 0xFF0032FFu, 0xFF9D5937u},
      {"mid alpha onto a clear pixel", 0xC8C86400u, 0x00000000u, 0xC89D4E00u},
      {"low alpha onto half alpha", 0x40FF0000u, 0x80000000u, 0xA0400000u},
  };
  for (const Case& c : cases) {
    // pixel_image fills through a clear, which does not blend, so source and destination hold
    // exactly the listed values, alpha included.
    const Image src = pixel_image(c.source);
    const Image dst = pixel_image(c.dest);
    rt_set_source(src);
    rt_set_dest(dst);
    // The rectangle (0,0)-(0,0) at (0,0) copies the one source pixel onto the one destination
    // pixel.
    rt_put_image(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(only_pixel(dst), c.want) << c.what << std::hex << " got " << only_pixel(dst);
  }

  // All cases side by side in one row of mixed alphas, and each case as a
  // row of its own: rows take other ways through the copy than single pixels.
  support::TempDir dir;
  std::vector<uint32_t> sources, dests, wants;
  for (const Case& c : cases) {
    sources.push_back(c.source);
    dests.push_back(c.dest);
    wants.push_back(c.want);
  }
  const int n = static_cast<int>(sources.size());
  // The rows go through PNG files because loading keeps every byte, alpha included, whereas boxes
  // drawn onto a new image would blend.
  support::write_png(dir.file("s.png"), sources, n, 1);
  support::write_png(dir.file("d.png"), dests, n, 1);
  // Whole source onto whole destination, so each case meets its own destination in the same
  // column.
  rt_set_source(rt_load_image(dir.file("s.png")));
  const Image mixed = rt_load_image(dir.file("d.png"));
  rt_set_dest(mixed);
  rt_put_image();
  EXPECT_EQ(headless_image(mixed).pixels, wants);
  for (const Case& c : cases) {
    // The same file names are rewritten for each case; each rt_load_image makes a new image from
    // what is on disk then.
    support::write_png(dir.file("s.png"), std::vector<uint32_t>(40, c.source), 40, 1);
    support::write_png(dir.file("d.png"), std::vector<uint32_t>(40, c.dest), 40, 1);
    rt_set_source(rt_load_image(dir.file("s.png")));
    const Image row = rt_load_image(dir.file("d.png"));
    rt_set_dest(row);
    rt_put_image();
    EXPECT_EQ(headless_image(row).pixels, std::vector<uint32_t>(40, c.want)) << c.what;
    // The row is reset to the destination colour and painted again with a 40-pixel box (0 to 39
    // inclusive) of the source colour, which must blend exactly as the copy did.
    rt_clear_image(c.dest);
    rt_draw_line(0, 0, 39, 0, c.source);
    EXPECT_EQ(headless_image(row).pixels, std::vector<uint32_t>(40, c.want)) << "box: " << c.what;
  }
  // None of the loads, copies or boxes may report an error.
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeImages, BoxBlendsLikeACopyAndClearDoesNot) {
  const Image img = pixel_image(0xFF010203u);
  // rt_rgba puts alpha in the top byte, so this is 0x7F000000, the first copy case drawn as a box.
  rt_draw_line(0, 0, 0, 0, rt_rgba(0, 0, 0, 127));
  EXPECT_EQ(only_pixel(img), 0xFF000101u);
  // An alpha of 0 leaves the pixel as it was, whatever the colour bytes hold.
  rt_draw_line(0, 0, 0, 0, rt_rgba(9, 9, 9, 0));
  EXPECT_EQ(only_pixel(img), 0xFF000101u);
  // A clear stores its colour as given, alpha 4 included, with no blending.
  rt_clear_image(rt_rgba(1, 2, 3, 4));
  EXPECT_EQ(only_pixel(img), 0x04010203u);
}

// ---- copies and clipping --------------------------------------------------------

// Where a copy of the source rectangle (sx1, sy1)-(sx2, sy2) of a 3x3 source
// to top-left (dx, dy) of a 4x4 destination must land, pixel by pixel.
std::vector<uint32_t> expected_copy(int sx1, int sy1, int sx2, int sy2, int dx, int dy) {
  // The 16 entries are the 4x4 destination in row-major order, all untouched to begin with.
  std::vector<uint32_t> want(16, kDestMarker);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Each destination pixel is mapped back to the source pixel that would land on it. For the
      // case at (2, 2), destination (3, 3) maps to source (1, 1), and destination (1, 1) maps to
      // (-1, -1).
      const int sx = sx1 + (x - dx), sy = sy1 + (y - dy);
      // The requested rectangle may reach outside the 3x3 source. With (-1,-1)-(2,2) at (0,0),
      // source (0,0) lands on (1,1), not (0,0), because the part outside is cut off without
      // shifting the rest.
      if (sx < sx1 || sx > sx2 || sy < sy1 || sy > sy2) continue;
      // A point outside the 3x3 source has nothing to copy, so the destination keeps its marker
      // there.
      if (sx < 0 || sy < 0 || sx > 2 || sy > 2) continue;
      want[y * 4 + x] = source_marker(sx, sy);
    }
  return want;
}

TEST_F(RuntimeImages, CopyIsCutAtEveryEdgeOfBothImages) {
  struct Case {
    int sx1, sy1, sx2, sy2, dx, dy;
  };
  // All rectangles here are given with their corners in order, as expected_copy assumes.
  const Case cases[] = {
      {0, 0, 2, 2, 0, 0},    {0, 0, 2, 2, 1, 1},   {0, 0, 2, 2, 2, 2},   // past right and bottom
      {0, 0, 2, 2, -1, -1},  {0, 0, 2, 2, -2, 0},  {0, 0, 2, 2, 3, -2},  // past left and top
      {0, 0, 2, 2, 4, 0},    {0, 0, 2, 2, 0, -3},                        // wholly outside
      {-1, -1, 2, 2, 0, 0},  {1, 1, 5, 5, 0, 0},   {-2, 0, 1, 9, 1, 1},  // outside the source
      {1, 0, 1, 2, 3, 1},    {2, 2, 2, 2, 3, 3},                         // a column, a pixel
  };
  for (const Case& c : cases) {
    // Each case starts again from a fresh runtime, so every copy lands on an untouched
    // destination.
    headless_begin();
    const Image src = make_image(3, 3, source_marker);
    const Image dst = make_image(4, 4, [](int, int) { return kDestMarker; });
    rt_set_source(src);
    rt_set_dest(dst);
    rt_put_image(c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy);
    EXPECT_EQ(headless_image(dst).pixels, expected_copy(c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy))
        << "source (" << c.sx1 << "," << c.sy1 << ")-(" << c.sx2 << "," << c.sy2 << ") to (" << c.dx
        << "," << c.dy << ")";
    EXPECT_TRUE(headless_errors().empty());
  }
}

TEST_F(RuntimeImages, TheThreeCopyForms) {
  const Image src = make_image(3, 3, source_marker);
  const Image dst = make_image(4, 4, [](int, int) { return kDestMarker; });
  rt_set_source(src);
  rt_set_dest(dst);

  rt_put_image();  // whole onto whole, at the top-left
  EXPECT_EQ(headless_image(dst).pixels, expected_copy(0, 0, 2, 2, 0, 0));

  rt_set_dest(dst);
  rt_clear_image(kDestMarker);
  // The eight-argument form names the destination rectangle too. Both rectangles here are 2x2, so
  // the result matches the six-argument form at (2, 2).
  rt_put_image(1, 0, 2, 1, 2, 2, 3, 3);  // same-size rectangles
  EXPECT_EQ(headless_image(dst).pixels, expected_copy(1, 0, 2, 1, 2, 2));

  rt_clear_image(kDestMarker);
  // Swapped corners are put in order first, so this is the same copy.
  rt_put_image(2, 1, 1, 0, 3, 3, 2, 2);  // the same with every corner pair swapped
  EXPECT_EQ(headless_image(dst).pixels, expected_copy(1, 0, 2, 1, 2, 2));

  rt_clear_image(kDestMarker);
  rt_put_image(0, 1, 1, 2, 1, 0);  // rectangle at a top-left
  EXPECT_EQ(headless_image(dst).pixels, expected_copy(0, 1, 1, 2, 1, 0));

  rt_clear_image(kDestMarker);
  // Only the first two of the three source pixels fit: the third would land at x = 4, past the 4x4
  // destination.
  rt_put_image(0.5f, 1.5f, 1.5f, 2.5f, 1.5f, 0.4f);  // halves to even: (0,2)-(2,2) at (2,0)
  EXPECT_EQ(headless_image(dst).pixels, expected_copy(0, 2, 2, 2, 2, 0));
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeImages, CopyWithinOneImageReadsTheSourceAsItWas) {
  const Image img = make_image(3, 3, source_marker);
  rt_set_source(img);
  rt_set_dest(img);
  // The source (0,0)-(1,1) overlaps its own destination at (1,1). Pixel (2,2) must still receive
  // the original (1,1), not the marker (0,0) that was just copied onto (1,1).
  rt_put_image(0, 0, 1, 1, 1, 1);
  const Frame f = headless_image(img);
  EXPECT_EQ(f.at(1, 1), source_marker(0, 0));
  EXPECT_EQ(f.at(2, 2), source_marker(1, 1));
  EXPECT_EQ(f.at(2, 1), source_marker(1, 0));
}

TEST_F(RuntimeImages, HugeAndNaNCoordinatesDrawNothingOutsideTheImage) {
  const Image src = make_image(3, 3, source_marker);
  const Image dst = make_image(4, 4, [](int, int) { return kDestMarker; });
  rt_set_source(src);
  rt_set_dest(dst);
  rt_put_image(kNaN, 0, 2, 2, 0, 0);
  rt_put_image(0, 0, 2, 2, kNaN, 0);
  rt_put_image(0, 0, 2, 2, 1e30f, -1e30f);
  rt_put_image(0, 0, 2, 2, kInf, 0);
  rt_put_image(-1e30f, -1e30f, 1e30f, 1e30f, 0, 0, 2e9f, 2e9f);
  rt_draw_line(kNaN, 0, 1, 1, 0xFF000000u);
  EXPECT_EQ(headless_image(dst).pixels, std::vector<uint32_t>(16, kDestMarker));
  // 1.4 rounds to row 1 and the other corners clip to the image, so rows 0 and 1 are filled across
  // the whole width and row 2 keeps its marker.
  rt_draw_line(-kInf, -1e30f, 1e30f, 1.4f, 0xFF000001u);  // the top two rows
  const Frame f = headless_image(dst);
  EXPECT_EQ(f.at(3, 1), 0xFF000001u);
  EXPECT_EQ(f.at(0, 2), kDestMarker);
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeImages, BoxWithReversedCornersIsInclusiveAndClipped) {
  const Image dst = make_image(4, 4, [](int, int) { return kDestMarker; });
  // The corners are put in order to (1,1)-(2,3), which covers 2 columns by 3 rows.
  rt_draw_line(2, 3, 1, 1, 0xFF112233u);  // corners given bottom-right first
  // x 3 to 5 and y -2 to 0 clip to the single pixel (3, 0), index 3.
  rt_draw_line(5, -2, 3, 0, 0xFF445566u); // half outside
  std::vector<uint32_t> want(16, kDestMarker);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 2; ++x) want[y * 4 + x] = 0xFF112233u;
  want[3] = 0xFF445566u;
  EXPECT_EQ(headless_image(dst).pixels, want);
}

TEST_F(RuntimeImages, CopiesFollowEveryChangeOfTheSourcesAlpha) {
  const Image src = make_image(2, 1, [](int x, int) { return x ? 0xFF0000FFu : 0xFFFF00FFu; });
  const Image dst = make_image(2, 1, [](int, int) { return kDestMarker; });
  rt_set_source(src);
  // make_image left dst as the destination, so the whole source is copied onto it.
  rt_put_image();  // wholly opaque: a plain copy
  EXPECT_EQ(headless_image(dst).pixels, (std::vector<uint32_t>{0xFFFF00FFu, 0xFF0000FFu}));

  // Pixel 0 matches 0xFF00FF and loses its alpha, so the next copy leaves the destination marker
  // under it.
  rt_set_transparent_color(0xFF00FF, src);
  rt_clear_image(kDestMarker);
  rt_put_image();
  EXPECT_EQ(headless_image(dst).pixels, (std::vector<uint32_t>{kDestMarker, 0xFF0000FFu}));

  // The steps take the source from wholly opaque to partly clear, back to opaque and then to
  // mostly clear. Each copy must follow the alpha as it stands at that moment.
  rt_set_dest(src);  // paint the clear pixel opaque again
  rt_draw_line(0, 0, 0, 0, 0xFF00FF00u);
  rt_set_dest(dst);
  rt_put_image();
  EXPECT_EQ(headless_image(dst).pixels, (std::vector<uint32_t>{0xFF00FF00u, 0xFF0000FFu}));

  rt_set_dest(src);  // a translucent box over part of a clear image
  rt_clear_image(0);
  // The box blends onto a cleared pixel, leaving pixel 1 translucent black and pixel 0 fully
  // clear.
  rt_draw_line(1, 0, 1, 0, rt_rgba(0, 0, 0, 127));
  rt_set_dest(dst);
  rt_clear_image(0xFF020202u);
  rt_put_image();
  // Pixel 0 keeps the destination colour; pixel 1 darkens 0x02 to 0x01 in each colour byte.
  EXPECT_EQ(headless_image(dst).pixels, (std::vector<uint32_t>{0xFF020202u, 0xFF010101u}));
}

// ---- pixels, colours, new images -------------------------------------------------

TEST_F(RuntimeImages, ReadPixelInsideAndOutside) {
  const Image img = make_image(3, 2, source_marker);
  rt_set_source(img);
  // rt_read_pixel reads from the current source, which is this 3x2 image.
  EXPECT_EQ(rt_read_pixel(2, 1), source_marker(2, 1));
  EXPECT_EQ(rt_read_pixel(0.5f, 1.5f), -1);  // (0, 2): one row below
  EXPECT_EQ(rt_read_pixel(2.5f, 0.5f), source_marker(2, 0));
  EXPECT_EQ(rt_read_pixel(1.5f, -0.5f), source_marker(2, 0));
  // Every point here rounds to or lies outside the 3x2 image: -0.6 rounds to -1 and 2.6 to 3. NaN,
  // huge and infinite values fall outside as well.
  for (auto [x, y] : std::vector<std::pair<float, float>>{
           {-1, 0}, {3, 0}, {0, 2}, {0, -1}, {-0.6f, 0}, {2.6f, 0}, {kNaN, 0}, {0, 1e30f}, {-kInf, 0}})
    EXPECT_EQ(rt_read_pixel(x, y), -1) << x << "," << y;
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeImages, NewImageIsAllZeroAndColoursFollowTheirFormulas) {
  const Image img = rt_new_image(5, 3);
  EXPECT_EQ(rt_image_width(img), 5);
  EXPECT_EQ(rt_image_height(img), 3);
  // A new image is 5 * 3 = 15 pixels, all zero, alpha included.
  EXPECT_EQ(headless_image(img).pixels, std::vector<uint32_t>(15, 0u));
  EXPECT_EQ(rt_rgb(1, 2, 3), 0xFF010203u);
  EXPECT_EQ(rt_rgba(1, 2, 3, 127), 0x7F010203u);
  EXPECT_EQ(rt_rgba(255, 255, 255, 255), 0xFFFFFFFFu);
}

TEST_F(RuntimeImages, TransparentColourClearsAlphaOfMatchingPixelsOnly) {
  const Image img = rt_new_image(4, 1);
  rt_set_dest(img);
  rt_draw_line(0, 0, 0, 0, 0xFFFF00FFu);
  rt_draw_line(1, 0, 1, 0, 0xFFFF00FEu);
  rt_draw_line(2, 0, 2, 0, 0xFF000000u);
  // Only the colour bytes are compared, so the 7 in the alpha byte makes no difference.
  rt_set_transparent_color(rt_rgba(255, 0, 255, 7), img);  // alpha of the colour ignored
  const Frame f = headless_image(img);
  EXPECT_EQ(f.at(0, 0), 0x00FF00FFu);
  // A colour one step away in blue does not match and stays opaque.
  EXPECT_EQ(f.at(1, 0), 0xFFFF00FEu);
  EXPECT_EQ(f.at(2, 0), 0xFF000000u);
  // Pixel 3 was never painted, so it was already zero and stays so.
  EXPECT_EQ(f.at(3, 0), 0x00000000u);
}

// ---- invalid handles ---------------------------------------------------------------

TEST_F(RuntimeImages, EveryUseOfAnInvalidHandleReports258AndChangesNothing) {
  // Each entry passes a handle to one of the runtime calls that take an image, labelled for the
  // failure message.
  const std::vector<std::pair<const char*, std::function<void(Image)>>> uses = {
      {"set_screen", [](Image h) { rt_set_screen(h); }},
      {"set_source", [](Image h) { rt_set_source(h); }},
      {"set_dest", [](Image h) { rt_set_dest(h); }},
      {"transparent", [](Image h) { rt_set_transparent_color(kDestMarker, h); }},
      {"width", [](Image h) { EXPECT_EQ(rt_image_width(h), 0); }},
      {"height", [](Image h) { EXPECT_EQ(rt_image_height(h), 0); }},
      {"icon", [](Image h) { rt_set_icon(h); }},
  };
  // The bad handles are 0, a negative value and a positive value with no image behind it.
  for (Image bad : {0, -1, 99}) {
    for (const auto& [what, use] : uses) {
      // Every pairing starts fresh, so exactly one error is expected from it.
      headless_begin();
      const Image img = make_image(2, 2, [](int, int) { return kDestMarker; });
      // Setting the screen also makes img the current source and destination, which the checks
      // after the error rely on.
      rt_set_screen(img);
      use(bad);
      ASSERT_EQ(headless_errors().size(), 1u) << what << " " << bad;
      EXPECT_EQ(headless_errors()[0].number, 258);
      // rfind with position 0 matches only at the start, so this checks that the text begins with
      // the quoted words.
      EXPECT_EQ(headless_errors()[0].text.rfind("Error 258: Invalid handle", 0), 0u)
          << headless_errors()[0].text;
      // The screen stays the source and destination.
      rt_draw_line(0, 0, 0, 0, 0xFF000001u);
      rt_set_source(img);
      // The pixel drawn through the destination is read back through the source, showing that
      // neither was changed by the bad call.
      EXPECT_EQ(rt_read_pixel(0, 0), 0xFF000001);
    }
  }
}

TEST_F(RuntimeImages, OperationsWithoutCurrentImagesReport258) {
  // After a fresh start there is no screen, source or destination, so each operation has no image
  // to work on.
  const std::vector<std::function<void()>> ops = {
      [] { rt_put_image(); },
      [] { rt_put_image(0, 0, 1, 1, 0, 0); },
      [] { rt_put_image(0, 0, 1, 1, 0, 0, 1, 1); },
      [] { rt_draw_line(0, 0, 1, 1, 0xFFFFFFFFu); },
      [] { rt_clear_image(0); },
      [] { EXPECT_EQ(rt_read_pixel(0, 0), -1); },
      [] { rt_present(); },
  };
  for (const auto& op : ops) {
    headless_begin();
    op();
    // At least one error is required; the first must be number 258.
    ASSERT_FALSE(headless_errors().empty());
    EXPECT_EQ(headless_errors()[0].number, 258);
  }
}

TEST(RuntimeImageSizes, BadSizesAreReported) {
  headless_begin();
  // A NaN, zero or negative size gives handle 0; each of the three is reported, and the first
  // under number 6.
  EXPECT_EQ(rt_new_image(kNaN, 2), 0);
  EXPECT_EQ(rt_new_image(0, 2), 0);
  EXPECT_EQ(rt_new_image(3, -1), 0);
  ASSERT_EQ(headless_errors().size(), 3u);
  EXPECT_EQ(headless_errors()[0].number, 6);

  // Far too large: out of memory, which ends the program.
  const HeadlessResult r = headless_run({}, [] { rt_new_image(1e9f, 1e9f); });
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 1);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].number, 7);
}

// ---- loading pictures ---------------------------------------------------------------

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  // Converts to the byte vector type that support::write_bytes takes.
  support::write_bytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(RuntimeImages, LoadsPngKeepingAlphaThroughTheSystemsPathForm) {
  support::TempDir dir;
  // The subfolder must exist before the PNG can be written into it.
  ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
  const std::vector<uint32_t> pixels = {0xFF102030u, 0x00FFFFFFu, 0x80405060u,
                                        0xFFFFFFFFu, 0x01020304u, 0xFF000000u};
  support::write_png(dir.file("data/pic.png"), pixels, 3, 2);
  // The path is given with backslash separators and still finds data/pic.png.
  const Image img = rt_load_image(dir.path + "\\data\\pic.png");
  ASSERT_GT(img, 0);
  const Frame f = headless_image(img);
  EXPECT_EQ(f.width, 3);
  EXPECT_EQ(f.height, 2);
  // Every byte comes back, including the colour bytes of the fully clear 0x00FFFFFF and the
  // near-clear 0x01020304.
  EXPECT_EQ(f.pixels, pixels);
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeImages, LoadsA24BitBmp) {
  support::TempDir dir;
  // 2x2, bottom-up rows padded to 8 bytes: bottom row red, green; top row blue, white.
  std::vector<unsigned char> bmp = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                 // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,   // info header
      16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 255, 0, 255, 0, 0, 0,        // bottom row (BGR): red, green, padding
      255, 0, 0, 255, 255, 255, 0, 0,    // top row: blue, white, padding
  };
  write_file(dir.file("pic.bmp"), bmp);
  const Image img = rt_load_image(dir.file("pic.bmp"));
  ASSERT_GT(img, 0);
  const Frame f = headless_image(img);
  ASSERT_EQ(f.width, 2);
  ASSERT_EQ(f.height, 2);
  // The file stores the top row last, so it becomes row 0 of the image: blue at (0,0), white at
  // (1,0).
  EXPECT_EQ(f.at(0, 0), 0xFF0000FFu);
  EXPECT_EQ(f.at(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(f.at(0, 1), 0xFFFF0000u);
  EXPECT_EQ(f.at(1, 1), 0xFF00FF00u);
}

TEST_F(RuntimeImages, LoadsAJpegAndRefusesATruncatedOne) {
  support::TempDir dir;
  std::vector<unsigned char> rgb(16 * 8 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 100;
    rgb[i + 2] = 50;
  }
  const std::string path = dir.file("pic.jpg");
  // Quality 95, a uniform colour; JPEG is lossy, hence the tolerance of 4 below.
  ASSERT_NE(stbi_write_jpg(path.c_str(), 16, 8, 3, rgb.data(), 95), 0);
  const Image img = rt_load_image(path);
  ASSERT_GT(img, 0);
  const Frame f = headless_image(img);
  ASSERT_EQ(f.width, 16);
  ASSERT_EQ(f.height, 8);
  const uint32_t p = f.at(5, 5);
  // JPEG has no alpha channel, so each loaded pixel is opaque.
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 50, 4);

  std::vector<uint8_t> whole = support::read_bytes(path);
  // Keeping only the first third of the file leaves a JPEG that cannot be decoded, which gives a
  // negative handle.
  whole.resize(whole.size() / 3);
  support::write_bytes(dir.file("cut.jpg"), whole);
  EXPECT_LT(rt_load_image(dir.file("cut.jpg")), 0);
  // The failed load reports nothing by itself.
  EXPECT_TRUE(headless_errors().empty());
}

TEST_F(RuntimeImages, UnloadableFilesGiveAnInvalidHandleThatNamesTheFileAtItsFirstUse) {
  support::TempDir dir;
  write_file(dir.file("text.png"), {'h', 'e', 'l', 'l', 'o'});
  write_file(dir.file("empty.png"), {});
  // A sound PNG header claiming a picture of 100000 x 100000.
  std::vector<unsigned char> huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H',
                                     'D', 'R', 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0,
                                     0, 0, 0, 0};
  // Fills in the CRC of the header chunk at offset 8, so it is the claimed size, not a bad
  // checksum, that makes the load fail.
  lodepng_chunk_generate_crc(huge.data() + 8);
  write_file(dir.file("huge.png"), huge);
  std::vector<uint8_t> png;
  support::write_png(dir.file("ok.png"), {0xFF000000u}, 1, 1);
  png = support::read_bytes(dir.file("ok.png"));
  // Dropping the last 20 bytes leaves a PNG that cannot be decoded.
  png.resize(png.size() - 20);
  support::write_bytes(dir.file("cut.png"), png);
  ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0644), 0);  // must not wait for a writer
  struct Case {
    std::string path;  // as given to the loader
    std::string shown;  // as the report names it
    const char* why;
  };
  std::vector<Case> cases = {
      {dir.file("missing.png"), dir.file("missing.png"), "file not found"},
      {dir.path + "\\data\\missing.png", dir.file("data/missing.png"), "file not found"},
      {dir.file("ok.png/inside.png"), dir.file("ok.png/inside.png"), "file not found"},
      {dir.file("folder.png"), dir.file("folder.png"), "not a file"},
      {dir.file("pipe.png"), dir.file("pipe.png"), "not a file"},
      {dir.file("text.png"), dir.file("text.png"), "could not be decoded"},
      {dir.file("empty.png"), dir.file("empty.png"), "could not be decoded"},
      {dir.file("huge.png"), dir.file("huge.png"), "could not be decoded"},
      {dir.file("cut.png"), dir.file("cut.png"), "could not be decoded"},
  };
  if (geteuid() != 0) {  // file modes do not bind root
    support::write_png(dir.file("locked.png"), {0xFF000000u}, 1, 1);
    // Mode 0 makes the file unreadable to its owner.
    ASSERT_EQ(chmod(dir.file("locked.png").c_str(), 0), 0);
    cases.push_back({dir.file("locked.png"), dir.file("locked.png"), "permission denied"});
  }

  // Loading reports nothing; every failed load has a handle of its own.
  std::vector<Image> handles;
  for (const Case& c : cases) {
    handles.push_back(rt_load_image(c.path));
    EXPECT_LT(handles.back(), 0) << c.path;
    // Each failed handle must differ from every earlier one, so each can name its own file later.
    for (size_t k = 0; k + 1 < handles.size(); ++k) EXPECT_NE(handles[k], handles.back()) << c.path;
  }
  // A good file still loads after all the failures.
  EXPECT_GT(rt_load_image(dir.file("ok.png")), 0);
  EXPECT_TRUE(headless_errors().empty());

  // Each use reports the file as this system writes it, and why it failed.
  for (size_t k = 0; k < cases.size(); ++k) {
    // Errors accumulate across the loop, so after the k-th use there are k + 1.
    rt_set_source(handles[k]);
    ASSERT_EQ(headless_errors().size(), k + 1) << cases[k].path;
    EXPECT_EQ(headless_errors()[k].text,
              "Error 258: Invalid handle (" + cases[k].shown + ": " + cases[k].why + ")");
  }
}

}  // namespace
