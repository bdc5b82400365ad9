// One frame of the controls screen (its drawing and the animation step, as
// its loop runs them) drawn from the shipped pictures, data/graphics.png and
// data/font.png, beside a memcpy of the whole 320x200 screen timed in the
// same run; x_memcpy is the frame's time over the memcpy's. The cursor
// moves every few frames through both pages, so the highlight keeps gliding.
// Use a Release build for meaningful numbers.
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
#include "screens/controls_screen.h"
#include "text/font.h"
#include "tracker/main_screen.h"
#include "tracker/state.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kScreenWords = 320 * 200;

std::string shipped(const char* name) {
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

// Start-up's image, table and font steps with the shipped pictures, then the
// main screen drawn once and taken as the backdrop, as F1 does.
bool open_controls_screen(benchmark::State& state) {
  reset_tracker_state();
  headless_begin();
  images.screen_size = PointXY{320, 200};
  images.screen_image = rt_new_image(320, 200);
  rt_set_screen(images.screen_image);
  images.graphics_image = rt_load_image(shipped("graphics.png"));
  images.background_color = rt_rgb(0, 0, 0);
  init_move_tables();
  images.portrait_strip_image = rt_new_image(640, 480);
  images.backdrop_image = rt_new_image(320, 200);
  const PointXY corners[8] = {{0, 0}, {0, 145}, {80, 145}, {160, 145}, {240, 145}, {160, 90}, {240, 90}, {240, 35}};
  for (int m = 1; m <= 7; ++m) images.category_panel_pos(m) = corners[m];
  init_controls();
  load_font(0, shipped("font.png"));
  progress.current_character = 1;
  for (int c = 1; c <= 7; ++c) progress.next_move(c) = 1;
  preset_late_character();
  for (int k = -7; k <= 16; ++k) controls.control_key(k) = controls.default_control_key(k);
  draw_main_screen();
  capture_backdrop();
  rt_set_dest(images.screen_image);
  if (images.graphics_image <= 0 || !headless_errors().empty()) {
    state.SkipWithError("the shipped pictures did not load");
    return false;
  }
  return true;
}

void BM_ControlsScreenFrame(benchmark::State& state) {
  if (!open_controls_screen(state)) return;
  const double baseline = screen_memcpy_ns();
  int frame = 0;
  float cursor = 1;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    draw_controls_screen(cursor, 0, 0);
    tick_animations();
    if (++frame % 6 == 0) cursor = cursor == 16 ? 1 : cursor + 1;
  }
  const std::chrono::duration<double, std::nano> spent = Clock::now() - t0;
  const double per_frame = spent.count() / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ns"] = per_frame;
  state.counters["memcpy_ns"] = baseline;
  state.counters["x_memcpy"] = per_frame / baseline;
  if (!headless_errors().empty()) state.SkipWithError(headless_errors()[0].text.c_str());
}
BENCHMARK(BM_ControlsScreenFrame);

}  // namespace
