// A tracker set up as start-up leaves it, on the fixture pictures and the
// headless runtime, without entering the main loop: for tests that call the
// main screen's drawing and key actions directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "support.h"
#include "text/font.h"
#include "tracker/state.h"

class MainScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    support::write_fixture_data(dir.path);
    reset_tracker_state();
    headless_begin();
    support::set_up_tracker_in(dir.path);
  }

  void TearDown() override {
    for (const ReportedError& e : headless_errors()) ADD_FAILURE() << e.text;
  }

  Frame screen() const { return headless_image(images.screen_image); }

  support::TempDir dir;
};
