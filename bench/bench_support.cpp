#include "bench_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "text/font.h"
#include "tracker/state.h"

namespace bench {

std::string shipped_data_file(const char* name) {
  std::string here = __FILE__;
  here.erase(here.find_last_of('/') + 1);
  return here + "../data/" + name;
}

double screen_memcpy_ns() {
  constexpr size_t kScreenWords = 320 * 200;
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

void start_like_tracker(Image sheet, const std::string& font_file) {
  images.screen_size = PointXY{320, 200};
  images.screen_image = rt_new_image(320, 200);
  rt_set_screen(images.screen_image);
  images.graphics_image = sheet;
  images.background_color = rt_rgb(0, 0, 0);
  init_move_tables();
  images.portrait_strip_image = rt_new_image(640, 480);
  images.backdrop_image = rt_new_image(320, 200);
  const PointXY corners[8] = {{0, 0}, {0, 145}, {80, 145}, {160, 145}, {240, 145}, {160, 90}, {240, 90}, {240, 35}};
  for (int m = 1; m <= 7; ++m) images.category_panel_pos(m) = corners[m];
  init_controls();
  if (!font_file.empty()) load_font(0, font_file);
  progress.current_character = 1;
  for (int c = 1; c <= 7; ++c) progress.next_move(c) = 1;
  preset_late_character();
  for (int k = -7; k <= 16; ++k) controls.control_key(k) = controls.default_control_key(k);
  rt_set_dest(images.screen_image);
}

bool start_with_shipped_pictures(benchmark::State& state) {
  reset_tracker_state();
  headless_begin();
  start_like_tracker(rt_load_image(shipped_data_file("graphics.png")), shipped_data_file("font.png"));
  if (images.graphics_image <= 0 || !headless_errors().empty()) {
    state.SkipWithError("the shipped pictures did not load");
    return false;
  }
  return true;
}

void report_against_memcpy(benchmark::State& state, Clock::time_point t0, double memcpy_ns) {
  const std::chrono::duration<double, std::nano> spent = Clock::now() - t0;
  const double per_iteration = spent.count() / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ns"] = per_iteration;
  state.counters["memcpy_ns"] = memcpy_ns;
  state.counters["x_memcpy"] = per_iteration / memcpy_ns;
  if (!headless_errors().empty()) state.SkipWithError(headless_errors()[0].text.c_str());
}

}  // namespace bench
