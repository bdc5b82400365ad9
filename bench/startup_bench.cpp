// The tracker's own start-up, headless: from tracker_main to its first
// presented frame (the shipped pictures and font loaded, the tables filled,
// the first pass's settle and save of a new tracker.dat, one main-screen
// frame), without the window and its set-up. Use a Release build for
// meaningful numbers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/headless/headless.h"
#include "tracker/startup.h"
#include "tracker/state.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  char folder[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string dir = folder;
  if (symlink((bench::source_folder() + "data").c_str(), (dir + "/data").c_str()) != 0) {
    state.SkipWithError("cannot link the data folder");
    rmdir(folder);
    return;
  }
  HeadlessConfig config;
  config.keep_frames = false;
  config.working_dir = dir;  // no script: the run ends at the first key read
  for (auto _ : state) {
    unlink((dir + "/tracker.dat").c_str());
    reset_tracker_state();
    const HeadlessResult r = headless_run(config, tracker_main);
    if (r.frames_presented != 1 || !r.errors.empty()) {
      state.SkipWithError("the start-up did not reach its first frame cleanly");
      break;
    }
  }
  unlink((dir + "/tracker.dat").c_str());
  unlink((dir + "/data").c_str());
  rmdir(folder);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
