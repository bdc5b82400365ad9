// A tracker set up as start-up leaves it, on the fixture pictures and the
// headless runtime, without entering the main loop: for tests that call the
// main screen's drawing and key actions directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless.h"
#include "platform/rt.h"
#include "support.h"
#include "text/font.h"
#include "tracker/state.h"

// Start-up's steps up to the main loop, on the fixture pictures in dir (which
// write_fixture_data has filled), on a freshly reset runtime and state.
inline void start_like_tracker(const std::string& dir) {
  images.screen_size = PointXY{320, 200};
  images.screen_image = rt_new_image(320, 200);
  rt_set_screen(images.screen_image);
  images.graphics_image = rt_load_image(dir + "/data/graphics.png");
  images.background_color = rt_rgb(0, 0, 0);
  init_move_tables();
  images.portrait_strip_image = rt_new_image(640, 480);
  images.backdrop_image = rt_new_image(320, 200);
  const PointXY corners[8] = {{0, 0},     {0, 145},   {80, 145}, {160, 145},
                              {240, 145}, {160, 90},  {240, 90}, {240, 35}};
  for (int m = 1; m <= 7; ++m) images.category_panel_pos(m) = corners[m];
  init_controls();
  load_font(0, dir + "/data/font.png");
  progress.current_character = 1;
  for (int c = 1; c <= 7; ++c) progress.next_move(c) = 1;
  for (int k = -7; k <= 16; ++k) controls.control_key(k) = controls.default_control_key(k);
}

class MainScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    support::write_fixture_data(dir.path);
    reset_tracker_state();
    headless_begin();
    start_like_tracker(dir.path);
  }

  void TearDown() override {
    for (const ReportedError& e : headless_errors()) ADD_FAILURE() << e.text;
  }

  Frame screen() const { return headless_image(images.screen_image); }

  support::TempDir dir;
};
