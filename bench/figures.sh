#!/usr/bin/env bash
# The figures of docs/performance.md, measured on this machine and printed as
# one Markdown table:
# - one main-screen frame (draw and animation step), one pass's settle and
#   save, one controls-screen frame: orvanta_bench, each beside a memcpy of
#   the whole 320x200 screen timed in the same run (median of 5 runs);
# - the running program's CPU share at rest, at 30 frames a second under
#   Xvfb (bench/idle_cpu.sh);
# - the time from starting the program to its window on screen and to its
#   first presented frame there (the first capture of the window that is not
#   all black; median of 5 starts), and the tracker's own part of it: its
#   start-up run headless, without the window (orvanta_bench);
# - its peak memory (VmHWM) after a walk through every screen and dialog;
# - for comparison, the same starts and the peak memory of a bare SDL2
#   window presenting a 320x200 texture, on the same display.
# Builds a Release configuration in build-figures first.
# Needs: the build and test packages (tools/packages.sh).
# Usage: bash bench/figures.sh
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-figures"
# The tests' window manager tool closes the window as a person does.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANTA_TESTS=ON >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" --target orvanta orvanta_bench mini_wm >/dev/null || exit 1
source "$root/tests/e2e/lib/xvfb.sh"
e2e_setup "$build/orvanta" "$root"  # a scratch folder, removed on exit with all started here
work="$E2E_TMP"

say() { echo "[figures] $*" >&2; }

# ---- benchmarks ------------------------------------------------------------
say "benchmarks"
"$build/orvanta_bench" \
  --benchmark_filter='^BM_(ShippedMainScreenFrame|SettleAndSave|ControlsScreenFrame|StartUpToFirstFrame)' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv >"$work/bench.csv" 2>/dev/null || e2e_fail "orvanta_bench failed"

# bench_row NAME: "<real_time> <time_unit> <ns> <memcpy_ns> <x_memcpy>" of
# the median of NAME (the last three only for the benchmarks beside memcpy).
bench_row() {
  awk -F, -v want="\"$1_median\"" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } next }
    $1 == want { print $col["real_time"], $col["time_unit"], $col["ns"], $col["memcpy_ns"], $col["x_memcpy"] }' \
    "$work/bench.csv"
}
# bench_cell NAME: "54.2 µs, 21 × the memcpy of the screen (2.60 µs)".
bench_cell() {
  bench_row "$1" | awk '{ printf "%.1f µs, %.0f × the memcpy of the screen (%.2f µs)", $3 / 1000, $5, $4 / 1000 }'
}

# ---- idle CPU --------------------------------------------------------------
say "idle CPU (12 s)"
idle="$(bash "$root/bench/idle_cpu.sh" "$build/orvanta" "$root" 2>/dev/null |
  sed -n 's/^idle CPU: \([0-9.]*\)%.*/\1/p')"

# ---- start-up and memory, under a private Xvfb ----------------------------
e2e_start_xvfb

run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"
cp "$build/orvanta" "$run_dir/orvanta"
cp -r "$root/data" "$run_dir/data"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# True when the window's picture has a pixel that is not black.
shows_a_frame() {
  local lit
  lit="$(import -window "$1" -depth 8 rgb:- 2>/dev/null | tr -d '\000' | wc -c)"
  [ "${lit:-0}" -gt 0 ]
}

# For comparison: a bare SDL2 window with SDL's default renderer, which
# presents a 320x200 streaming texture filled once with a picture. Under
# Xvfb that renderer is OpenGL on Mesa's software renderer, whose loading
# takes most of a start. The window is shown once its renderer is made (a
# renderer may make the window anew). The two are started in turn, so that
# both meet the same load.
cat >"$work/bare.cpp" <<'EOF_BARE'
#include <SDL.h>
int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 320, 200, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, 320, 200)
                                  : nullptr;
  if (texture == nullptr) return 1;
  static Uint32 pixels[320 * 200];
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      pixels[y * 320 + x] = 0xff000080u | Uint32(x * 255 / 319) << 16 | Uint32(y * 255 / 199) << 8;
  SDL_UpdateTexture(texture, nullptr, pixels, 320 * 4);
  SDL_ShowWindow(window);
  SDL_Event event;
  do {
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  } while (SDL_WaitEvent(&event) && event.type != SDL_QUIT);
  SDL_Quit();
  return 0;
}
EOF_BARE
# shellcheck disable=SC2046
g++ -O2 -o "$work/bare" "$work/bare.cpp" $(pkg-config --cflags --libs sdl2) ||
  e2e_fail "cannot build the bare window"

# wait_for_window TITLE T0: sets FOUND_WIN to the id of the window once it is
# on screen.
wait_for_window() {
  FOUND_WIN=""
  until [ -n "$FOUND_WIN" ]; do
    (( $(now_ms) - $2 < 20000 )) || e2e_fail "no window '$1' within 20 s"
    sleep 0.005
    FOUND_WIN="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
  done
}

# timed_start TITLE COMMAND...: starts the command in the background
# (STARTED_PID), waits for its window titled TITLE (STARTED_WIN) and for the
# window's first frame on screen, and sets window_ms and frame_ms to the
# times from the start to each.
timed_start() {
  local t0
  t0=$(now_ms)
  "${@:2}" >/dev/null 2>&1 &
  STARTED_PID=$!
  wait_for_window "$1" "$t0"
  STARTED_WIN="$FOUND_WIN"
  window_ms=$(( $(now_ms) - t0 ))
  until shows_a_frame "$STARTED_WIN"; do
    (( $(now_ms) - t0 < 20000 )) || e2e_fail "no frame of '$1' within 20 s"
  done
  frame_ms=$(( $(now_ms) - t0 ))
}
start_program() { cd "$E2E_TMP" && exec "$run_dir/orvanta"; }
start_bare() { LIBGL_ALWAYS_SOFTWARE=1 exec "$work/bare"; }

say "start-up (5 starts of each)"
window_times=()
frame_times=()
bare_window_times=()
bare_frame_times=()
bare_kb=""
for _ in 1 2 3 4 5; do
  rm -f "$run_dir/tracker.dat"
  timed_start Orvanta start_program
  ORVANTA_PID="$STARTED_PID"
  ORVANTA_WIN="$STARTED_WIN"
  window_times+=("$window_ms")
  frame_times+=("$frame_ms")
  e2e_close_window

  timed_start "Bare window" start_bare
  bare_window_times+=("$window_ms")
  bare_frame_times+=("$frame_ms")
  sleep 0.5
  bare_kb="$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$STARTED_PID/status" 2>/dev/null)"
  kill "$STARTED_PID" 2>/dev/null
  wait "$STARTED_PID" 2>/dev/null
done
median() { [ $# -gt 0 ] && printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

say "peak memory"
rm -f "$run_dir/tracker.dat"
(cd "$E2E_TMP" && exec "$run_dir/orvanta" >/dev/null 2>&1) &
ORVANTA_PID=$!
e2e_wait_window
# Every screen and dialog: uses, a counted use, a turn, the controls screen
# with a rebinding cancelled and both help pages, the reset prompts.
e2e_keys z x c shift+z 1 2 Return 1 2 3 Return F1 Down Return Escape F1 space space Escape \
  F12 n F12 y y
sleep 1
peak_kb="$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$ORVANTA_PID/status")"
e2e_close_window

# ---- the table -------------------------------------------------------------
cpu_model="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores (${cpu_model:-unknown CPU}), Release build."
echo
echo "| figure | measured | goal |"
echo "|---|---|---|"
echo "| main-screen frame (draw and animation step), at rest | $(bench_cell 'BM_ShippedMainScreenFrame/moving:0') | |"
echo "| main-screen frame, a panel flash and the portrait slide running | $(bench_cell 'BM_ShippedMainScreenFrame/moving:1') | |"
echo "| one pass's settle and save (clamp, learning, writing tracker.dat) | $(bench_cell 'BM_SettleAndSave') | |"
echo "| controls-screen frame (draw and animation step) | $(bench_cell 'BM_ControlsScreenFrame') | |"
echo "| start-up work to the first frame, headless: pictures, tables, font, first pass and frame | $(bench_row BM_StartUpToFirstFrame | awk '{ printf "%.1f %s", $1, $2 }') | |"
echo "| CPU share at rest, 30 frames a second under Xvfb | ${idle:-?} % of one core | below 2 % |"
echo "| start to window (median of 5) | $(median "${window_times[@]}") ms | |"
echo "| start to first presented frame on screen (median of 5) | $(median "${frame_times[@]}") ms | below 300 ms |"
echo "| for comparison: start to window of a bare SDL2 window presenting a 320x200 texture, on the same display (median of 5) | $(median "${bare_window_times[@]}") ms | |"
echo "| for comparison: start to first presented frame on screen of the bare SDL2 window (median of 5) | $(median "${bare_frame_times[@]}") ms | |"
mib() { awk -v k="${1:-0}" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "| peak memory (VmHWM) | $(mib "$peak_kb") MiB | |"
echo "| for comparison: peak memory of the bare SDL2 window | $(mib "$bare_kb") MiB | |"
