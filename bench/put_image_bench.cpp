// Whole-screen copies against a plain memcpy of the same 256,000 bytes,
// timed side by side in every iteration; the "ratio" counter is the copy's
// time over the memcpy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/rt.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times op() and a memcpy of the screen's bytes in turn, reporting op's time
// and the ratio of the two.
template <typename Op>
void against_memcpy(benchmark::State& state, Op op) {
  std::vector<uint32_t> from(kBytes / 4, 0xFF123456u), to(kBytes / 4);
  double copy_total = 0, op_total = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::ClobberMemory();
    const double copy = seconds_since(start);

    start = Clock::now();
    op();
    benchmark::ClobberMemory();
    const double put = seconds_since(start);

    copy_total += copy;
    op_total += put;
    state.SetIterationTime(put);
  }
  benchmark::DoNotOptimize(to.data());
  state.counters["memcpy_us"] = benchmark::Counter(copy_total * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(copy_total > 0 ? op_total / copy_total : 0);
}

// A full-screen source of one colour and a screen to copy it onto.
void make_screens(Color source_color) {
  headless_begin();
  const Image screen = rt_new_image(kWidth, kHeight);
  const Image source = rt_new_image(kWidth, kHeight);
  rt_set_screen(screen);
  rt_clear_image(rt_rgb(10, 20, 30));
  rt_set_dest(source);
  rt_clear_image(source_color);
  rt_set_source(source);
  rt_set_dest(screen);
}

void BM_PutImageOpaque(benchmark::State& state) {
  make_screens(rt_rgb(200, 100, 50));
  against_memcpy(state, [] { rt_put_image(); });
}
BENCHMARK(BM_PutImageOpaque)->UseManualTime();

void BM_PutImageAlpha127(benchmark::State& state) {
  make_screens(rt_rgba(0, 0, 0, 127));
  against_memcpy(state, [] { rt_put_image(); });
}
BENCHMARK(BM_PutImageAlpha127)->UseManualTime();

void BM_DarkenBoxAlpha127(benchmark::State& state) {
  make_screens(rt_rgb(0, 0, 0));
  against_memcpy(state, [] { rt_draw_line(0, 0, kWidth - 1, kHeight - 1, rt_rgba(0, 0, 0, 127)); });
}
BENCHMARK(BM_DarkenBoxAlpha127)->UseManualTime();

void BM_PutImageMidAlpha(benchmark::State& state) {
  make_screens(rt_rgba(200, 100, 50, 200));
  against_memcpy(state, [] { rt_put_image(); });
}
BENCHMARK(BM_PutImageMidAlpha)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
