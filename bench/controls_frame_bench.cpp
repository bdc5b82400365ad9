// One frame of the controls screen (its drawing and the animation step, as
// its loop runs them) drawn from the shipped pictures, data/graphics.png and
// data/font.png, beside a memcpy of the whole 320x200 screen timed in the
// same run; x_memcpy is the frame's time over the memcpy's. The cursor
// moves every few frames through both pages, so the highlight keeps gliding.
// Use a Release build for meaningful numbers.
#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "screens/backdrop.h"
#include "screens/controls_screen.h"
#include "text/font.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

namespace {

using bench::Clock;

// Start-up's image, table and font steps with the shipped pictures, then the
// main screen drawn once and taken as the backdrop, as F1 does.
bool open_controls_screen(benchmark::State& state) {
  if (!bench::set_up_tracker_on_shipped_pictures(state)) return false;
  draw_main_screen();
  capture_backdrop();
  rt_set_dest(images.screen_image);
  return true;
}

void BM_ControlsScreenFrame(benchmark::State& state) {
  if (!open_controls_screen(state)) return;
  const double baseline = bench::screen_memcpy_ns();
  int frame = 0;
  float cursor = 1;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    draw_controls_screen(cursor, 0, 0);
    tick_animations();
    if (++frame % 6 == 0) cursor = cursor == 16 ? 1 : cursor + 1;
  }
  bench::report_against_memcpy(state, t0, baseline);
}
BENCHMARK(BM_ControlsScreenFrame);

}  // namespace
