// One main-screen frame (draw and animation step) drawn from the shipped
// pictures, data/graphics.png and data/font.png, beside a memcpy of the
// whole 320x200 screen timed in the same run; x_memcpy is the frame's time
// over the memcpy's. Argument 0 is a screen at rest, argument 1 one with a
// panel flash and the portrait slide kept running. The dialogs' backdrop
// (a whole-screen copy and the darkening box) is timed the same way. Use a
// Release build for meaningful numbers.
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
#include "text/font.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

namespace {

using bench::Clock;

// Start-up's image and table steps with the shipped pictures; character 1
// with a next move of five buttons, a full last turn and numbers in the
// panels.
bool set_up_shipped(benchmark::State& state) {
  if (!bench::set_up_tracker_on_shipped_pictures(state)) return false;
  progress.next_move(1) = 8;
  for (int s = 1; s <= 7; ++s) progress.last_turn_buttons(1, s) = static_cast<int8_t>(1 + s % 3);
  return true;
}

void BM_ShippedMainScreenFrame(benchmark::State& state) {
  if (!set_up_shipped(state)) return;
  const bool moving = state.range(0) != 0;
  const double baseline = bench::screen_memcpy_ns();
  const auto t0 = Clock::now();
  for (auto _ : state) {
    draw_main_screen();
    tick_animations();
    if (moving) {
      if (anim.panel_flash(2) == 0) anim.panel_flash(2) = 5;
      if (anim.portrait_slide_pos == 8) anim.portrait_slide_pos = 0;
      anim.portrait_slide_dir = 1;
    }
  }
  bench::report_against_memcpy(state, t0, baseline);
}
BENCHMARK(BM_ShippedMainScreenFrame)->ArgName("moving")->Arg(0)->Arg(1);

void BM_ShippedBackdrop(benchmark::State& state) {
  if (!set_up_shipped(state)) return;
  draw_main_screen();
  const double baseline = bench::screen_memcpy_ns();
  const auto t0 = Clock::now();
  for (auto _ : state) capture_backdrop();
  bench::report_against_memcpy(state, t0, baseline);
}
BENCHMARK(BM_ShippedBackdrop);

}  // namespace
