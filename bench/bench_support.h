// What the benchmarks share: the whole-screen memcpy they are measured
// against, the tracker set up as start-up leaves it, and the report.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/rt.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// The source tree's folder, which holds the shipped pictures in data/.
std::string source_folder();

// Nanoseconds of one memcpy of the whole 320x200 screen: the best of a few batches.
double screen_memcpy_ns();

// The tracker's own start-up up to the progress file (set_up_tracker) on
// the shipped pictures, on a freshly reset runtime and state, the screen
// left as the destination; false (and the benchmark skipped) when it
// reported an error. A benchmark that wants other pictures or state changes
// them after this.
bool set_up_tracker_on_shipped_pictures(benchmark::State& state);

// Sets the counters ns, memcpy_ns and x_memcpy (the work's time over the
// memcpy's) for the loop that started at t0; a reported error skips the run.
void report_against_memcpy(benchmark::State& state, Clock::time_point t0, double memcpy_ns);

}  // namespace bench
