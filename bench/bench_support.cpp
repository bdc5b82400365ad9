/*
 * Gives the benchmarks a shared baseline, set-up and report. set_up_tracker_on_shipped_pictures
 * resets the tracker, starts headless, runs the start-up from the folder that source_folder finds,
 * and then makes the screen the destination. A benchmark then takes screen_memcpy_ns and a start
 * time, runs its loop and passes both to report_against_memcpy, which also skips the run if any
 * headless error was recorded.
 */
#include "bench_support.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/headless/headless.h"
#include "tracker/startup.h"
#include "tracker/state.h"

namespace bench {

std::string source_folder() {
  std::string here = __FILE__;
  // Traced on /x/bench/bench_support.cpp: this erase leaves /x/bench, and the next one keeps /x/
  // with its trailing slash, so data/ can be appended.
  here.erase(here.find_last_of('/'));  // bench/
  here.erase(here.find_last_of('/') + 1);
  return here;
}

double screen_memcpy_ns() {
  constexpr size_t kScreenWords = 320 * 200;
  std::vector<uint32_t> from(kScreenWords, 0xFF102030u), to(kScreenWords);
  double best = 1e300;
  // The fastest of 20 batches of 200 copies is kept, so a batch slowed by other work on the
  // machine does not raise the baseline.
  for (int batch = 0; batch < 20; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 200; ++i) {
      // Changing one source word before each copy makes every copy's input differ from the one
      // before it.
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

bool set_up_tracker_on_shipped_pictures(benchmark::State& state) {
  reset_tracker_state();
  headless_begin();
  try {
    const WorkingFolder in(source_folder());
    set_up_tracker();
  } catch (const std::runtime_error&) {
    state.SkipWithError("cannot work in the source folder");
    return false;
  }
  if (images.graphics_image <= 0 || !headless_errors().empty()) {
    state.SkipWithError("the start-up on the shipped pictures failed");
    return false;
  }
  rt_set_dest(images.screen_image);
  return true;
}

void report_against_memcpy(benchmark::State& state, Clock::time_point t0, double memcpy_ns) {
  const std::chrono::duration<double, std::nano> spent = Clock::now() - t0;
  // Dividing by at least one keeps a run of zero iterations from dividing by zero.
  const double per_iteration = spent.count() / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ns"] = per_iteration;
  state.counters["memcpy_ns"] = memcpy_ns;
  state.counters["x_memcpy"] = per_iteration / memcpy_ns;
  if (!headless_errors().empty()) state.SkipWithError(headless_errors()[0].text.c_str());
}

}  // namespace bench
