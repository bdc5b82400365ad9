// What the benchmarks share: the whole-screen memcpy they are measured
// against, the tracker set up as start-up leaves it, and the report.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/rt.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// A file of the data/ folder of the source tree.
std::string shipped_data_file(const char* name);

// Nanoseconds of one memcpy of the whole 320x200 screen: the best of a few batches.
double screen_memcpy_ns();

// Start-up's image, table, control and font steps up to the main loop, with
// the given sprite sheet and the font from font_file (none when empty),
// character 1 selected, the preset and the default bindings applied.
void start_like_tracker(Image sheet, const std::string& font_file);

// Start-up on the shipped pictures; false (and the benchmark skipped) when
// they did not load.
bool start_with_shipped_pictures(benchmark::State& state);

// Sets the counters ns, memcpy_ns and x_memcpy (the work's time over the
// memcpy's) for the loop that started at t0; a reported error skips the run.
void report_against_memcpy(benchmark::State& state, Clock::time_point t0, double memcpy_ns);

}  // namespace bench
