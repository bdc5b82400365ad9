// One main-screen frame (draw and animation step) drawn from the shipped
// pictures, data/graphics.png and data/font.png, beside a memcpy of the
// whole 320x200 screen timed in the same run; x_memcpy is the frame's time
// over the memcpy's. Argument 0 is a screen at rest, argument 1 one with a
// panel flash and the portrait slide kept running. The dialogs' backdrop
// (a whole-screen copy and the darkening box) is timed the same way. Use a
// Release build for meaningful numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless.h"
#include "platform/rt.h"
#include "text/font.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kScreenWords = 320 * 200;

// The data folder of the source tree this file belongs to.
std::string data_file(const char* name) {
  std::string here = __FILE__;
  here.erase(here.find_last_of('/') + 1);
  return here + "../data/" + name;
}

// Nanoseconds of one memcpy of the whole screen: the best of a few batches.
double screen_memcpy_ns() {
  std::vector<uint32_t> from(kScreenWords, 0xFF102030u), to(kScreenWords);
  double best = 1e300;
  for (int batch = 0; batch < 20; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 200; ++i) {
      from[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
      std::memcpy(to.data(), from.data(), kScreenWords * 4);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> spent = Clock::now() - t0;
    best = std::min(best, spent.count() / 200);
  }
  return best;
}

// Start-up's image and table steps with the shipped pictures; character 1
// with a next move of five buttons, a full last turn and numbers in the
// panels.
bool set_up_shipped(benchmark::State& state) {
  reset_tracker_state();
  headless_begin();
  images.screen_size = PointXY{320, 200};
  images.screen_image = rt_new_image(320, 200);
  rt_set_screen(images.screen_image);
  images.graphics_image = rt_load_image(data_file("graphics.png"));
  images.background_color = rt_rgb(0, 0, 0);
  init_move_tables();
  images.portrait_strip_image = rt_new_image(640, 480);
  images.backdrop_image = rt_new_image(320, 200);
  const PointXY corners[8] = {{0, 0}, {0, 145}, {80, 145}, {160, 145}, {240, 145}, {160, 90}, {240, 90}, {240, 35}};
  for (int m = 1; m <= 7; ++m) images.category_panel_pos(m) = corners[m];
  init_controls();
  load_font(0, data_file("font.png"));
  progress.current_character = 1;
  for (int c = 1; c <= 7; ++c) progress.next_move(c) = 1;
  preset_late_character();
  progress.next_move(1) = 8;
  for (int s = 1; s <= 7; ++s) progress.last_turn_buttons(1, s) = static_cast<int8_t>(1 + s % 3);
  rt_set_dest(images.screen_image);
  if (images.graphics_image <= 0 || !headless_errors().empty()) {
    state.SkipWithError("the shipped pictures did not load");
    return false;
  }
  return true;
}

void report(benchmark::State& state, Clock::time_point t0, double baseline_ns) {
  const std::chrono::duration<double, std::nano> spent = Clock::now() - t0;
  const double per_iteration = spent.count() / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ns"] = per_iteration;
  state.counters["memcpy_ns"] = baseline_ns;
  state.counters["x_memcpy"] = per_iteration / baseline_ns;
  if (!headless_errors().empty()) state.SkipWithError(headless_errors()[0].text.c_str());
}

void BM_ShippedMainScreenFrame(benchmark::State& state) {
  if (!set_up_shipped(state)) return;
  const bool moving = state.range(0) != 0;
  const double baseline = screen_memcpy_ns();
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
  report(state, t0, baseline);
}
BENCHMARK(BM_ShippedMainScreenFrame)->ArgName("moving")->Arg(0)->Arg(1);

void BM_ShippedBackdrop(benchmark::State& state) {
  if (!set_up_shipped(state)) return;
  draw_main_screen();
  const double baseline = screen_memcpy_ns();
  const auto t0 = Clock::now();
  for (auto _ : state) capture_backdrop();
  report(state, t0, baseline);
}
BENCHMARK(BM_ShippedBackdrop);

}  // namespace
