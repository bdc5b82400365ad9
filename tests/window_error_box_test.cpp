// The window's error box: wrapping the error line and drawing the box over
// the last frame without leaving the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/error_box.h"

namespace {

TEST(WindowErrorBox, WrapsAtBlanksAndLosesNothing) {
  struct Case {
    std::string text;
    int columns;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 10, {""}},
      {"Error 53: File not found", 40, {"Error 53: File not found"}},
      {"Error 53: File not found", 12, {"Error 53:", "File not", "found"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab /very/long/path/name", 8, {"ab", "/very/lo", "ng/path/", "name"}},
      {"exactly ten", 11, {"exactly ten"}},
      {"x", 0, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.columns));
    EXPECT_EQ(wrap_error_text(c.text, c.columns), c.lines);
  }
}

uint32_t at(const ErrorPicture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x]; }

TEST(WindowErrorBox, DrawsOverTheFrameAndStaysInside) {
  // A 320x200 frame: the picture keeps its size, the corners show the frame,
  // the middle shows the box.
  std::vector<uint32_t> frame(320 * 200, 0xFF204060);
  ErrorPicture p = compose_error_box(frame.data(), 320, 200, "Error 258: Invalid handle", false);
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 200);
  EXPECT_EQ(at(p, 0, 0), 0xFF204060u);
  EXPECT_EQ(at(p, 319, 199), 0xFF204060u);
  EXPECT_NE(at(p, 160, 100), 0xFF204060u);

  // No frame yet, or a tiny one: a readable 320x200 picture all the same.
  p = compose_error_box(nullptr, 0, 0, "Error 7: Out of memory", true);
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 200);
  std::vector<uint32_t> tiny(4, 0xFF00FF00);
  p = compose_error_box(tiny.data(), 2, 2, "Error 9: Subscript out of range", false);
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(at(p, 0, 0), 0xFF00FF00u);

  // A line far too long for the box is cut, never drawn outside the picture.
  const std::string huge(5000, 'W');
  p = compose_error_box(frame.data(), 320, 200, huge, false);
  ASSERT_EQ(p.pixels.size(), 320u * 200u);
  EXPECT_EQ(at(p, 0, 0), 0xFF204060u);
  EXPECT_EQ(at(p, 319, 0), 0xFF204060u);
}

}  // namespace
