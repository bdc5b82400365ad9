// The darkened backdrop that the dialogs and screens draw over.
#include <gtest/gtest.h>

#include "main_screen_fixture.h"
#include "screens/backdrop.h"

namespace {

using BackdropTest = MainScreenFixture;

TEST_F(BackdropTest, IsTheScreenDarkenedByHalf) {
  rt_set_dest(images.screen_image);
  rt_clear_image(rt_rgb(1, 2, 3));
  rt_draw_line(10, 20, 19, 29, rt_rgb(255, 255, 255));
  capture_backdrop();

  // Every channel halved, rounded down; every pixel stays opaque.
  const Frame b = headless_image(images.backdrop_image);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool white = x >= 10 && x <= 19 && y >= 20 && y <= 29;
      ASSERT_EQ(b.at(x, y), white ? rt_rgb(127, 127, 127) : rt_rgb(0, 1, 1)) << "at (" << x << ", " << y << ")";
    }

  // It returns with the screen as source and the backdrop as destination.
  rt_draw_line(0, 0, 0, 0, rt_rgb(9, 9, 9));
  EXPECT_EQ(headless_image(images.backdrop_image).at(0, 0), rt_rgb(9, 9, 9));
  EXPECT_EQ(rt_read_pixel(10, 20), rt_rgb(255, 255, 255));
}

}  // namespace
