// Cost of the main loop's work: one main-screen frame (draw and animation
// step) and one pass's settle and save, each beside a memcpy of the whole
// 320x200 screen (256,000 bytes) timed in the same run. The counter x_memcpy
// is the work's time over the memcpy's.
//
// The pictures are made in memory. The frame runs twice: on a sprite sheet
// of opaque cells (argument 0), whose rows the runtime copies whole, and on
// one whose every cell has a transparent column (argument 1), so that every
// copied row goes through the per-pixel blend, as with real artwork. Use a
// Release build for meaningful numbers.
#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/controls.h"
#include "game/game_tables.h"
#include "platform/headless/headless.h"
#include "platform/rt.h"
#include "text/font.h"
#include "tracker/main_loop.h"
#include "tracker/main_screen.h"
#include "tracker/progress_file.h"
#include "tracker/state.h"

namespace {

using bench::Clock;

constexpr size_t kScreenBytes = 320 * 200 * 4;

void box(float x1, float y1, float x2, float y2, Color color) { rt_draw_line(x1, y1, x2, y2, color); }

// A 1024x698 sheet: every cell one colour, with its first column
// transparent when holes is set.
Image make_sheet(bool holes) {
  const Image sheet = rt_new_image(1024, 698);
  rt_set_dest(sheet);
  const int skip = holes ? 1 : 0;
  auto cell = [skip](int x, int y, int w, int h, Color color) {
    box(static_cast<float>(x + skip), static_cast<float>(y), static_cast<float>(x + w - 1),
        static_cast<float>(y + h - 1), color);
  };
  for (int k = 1; k <= 8; ++k) cell(128 * (k - 1), 0, 128, 128, rt_rgb(20 * k, 40, 60));
  for (int f = 0; f <= 5; ++f) cell(35 * f, 128, 35, 35, rt_rgb(200, 30 * f, 0));
  for (int b = 1; b <= 3; ++b)
    for (int s = 0; s <= 5; ++s) cell(12 * s, 163 + 12 * (b - 1), 12, 12, rt_rgb(50 * b, 40 * s, 90));
  for (int d = 0; d <= 9; ++d) cell(16 * d, 199, 16, 23, rt_rgb(255, 255, 20 * d));
  for (int d = 0; d <= 9; ++d) cell(11 * d, 222, 11, 16, rt_rgb(220, 220, 20 * d));
  for (int r = 0; r <= 2; ++r)
    for (int f = 0; f <= 6; ++f) cell(80 * f, 238 + 55 * r, 80, 55, rt_rgb(30 * f, 60 * r, 120));
  for (int c = 1; c <= 7; ++c) cell(0, 368 + 35 * c, 192, 35, rt_rgb(10, 30 * c, 200));
  cell(0, 648, 140, 50, rt_rgb(90, 90, 90));
  return sheet;
}

// A font of 256 glyphs, 7x10 boxes with a transparent column, set straight
// into the font tables.
void make_font() {
  const Image image = rt_new_image(16 * 8, 16 * 10);
  rt_set_dest(image);
  fonts.font_image(0) = image;
  fonts.font_height(0) = 10;
  for (int code = 0; code < 256; ++code) {
    const int x = 8 * (code % 16), y = 10 * (code / 16);
    box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 6), static_cast<float>(y + 9),
        rt_rgb(255, 255, 255));
    fonts.glyph_width(0, code) = 8;
    fonts.glyph_origin(0, code) = PointXY{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }
}

// Start-up up to the progress file, then the pictures above in place of the
// shipped ones; character 1 with a next move, a full last turn and numbers
// in every panel.
bool set_up_on_made_pictures(benchmark::State& state, bool holes) {
  if (!bench::set_up_tracker_on_shipped_pictures(state)) return false;
  images.graphics_image = make_sheet(holes);
  make_font();
  progress.next_move(1) = 8;  // five buttons, numbers in four panels
  for (int s = 1; s <= 7; ++s) progress.last_turn_buttons(1, s) = static_cast<int8_t>(1 + s % 3);
  rt_set_dest(images.screen_image);
  return true;
}

void BM_ScreenMemcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kScreenBytes / 4, 0xFF102030u), to(kScreenBytes / 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kScreenBytes));
}
BENCHMARK(BM_ScreenMemcpy);

// One frame of the main loop's frame loop, with a panel flash and the
// portrait slide kept running.
void BM_MainScreenFrame(benchmark::State& state) {
  if (!set_up_on_made_pictures(state, state.range(0) != 0)) return;
  const double baseline = bench::screen_memcpy_ns();
  const auto t0 = Clock::now();
  for (auto _ : state) {
    draw_main_screen();
    tick_animations();
    if (anim.panel_flash(2) == 0) anim.panel_flash(2) = 5;
    if (anim.portrait_slide_pos == 8) anim.portrait_slide_pos = 0;
    anim.portrait_slide_dir = 1;
  }
  bench::report_against_memcpy(state, t0, baseline);
}
BENCHMARK(BM_MainScreenFrame)->ArgName("transparent_cells")->Arg(0)->Arg(1);

// The clamp, the learning and the write of "tracker.dat" of one pass, in a
// temporary folder.
void BM_SettleAndSave(benchmark::State& state) {
  char folder[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  if (bench::set_up_tracker_on_shipped_pictures(state)) {
    const WorkingFolder in(folder);
    const double baseline = bench::screen_memcpy_ns();
    const auto t0 = Clock::now();
    for (auto _ : state) {
      progress.category_exp(7, 6) = 80;  // clamped back every pass
      settle_progress();
      save_progress();
    }
    bench::report_against_memcpy(state, t0, baseline);
  }
  unlink((std::string(folder) + "/tracker.dat").c_str());
  rmdir(folder);
}
BENCHMARK(BM_SettleAndSave);

}  // namespace

// The benchmark binary's entry; weak, so that another file of the binary may
// bring its own.
__attribute__((weak)) int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
