#!/usr/bin/env bash
# The figures of docs/performance.md, measured on this machine and printed as
# one Markdown table:
# - one main-screen frame (draw and animation step), one pass's settle and
#   save, one controls-screen frame: orvanta_bench, each beside a memcpy of
#   the whole 320x200 screen timed in the same run (median of 5 runs);
# - the running program's CPU share at rest, at 30 frames a second under
#   Xvfb (bench/idle_cpu.sh);
# - the time from starting the program to its window and to its first
#   presented frame on screen (the first capture of the window that is not
#   all black; median of 5 starts), and the tracker's own part of it: its
#   start-up run headless, without the window and OpenGL (orvanta_bench);
# - its peak memory (VmHWM) after a walk through every screen and dialog;
# - for comparison, the start and the peak memory of a bare freeglut window
#   that only clears itself, on the same display.
# Builds a Release configuration in build-figures first.
# Needs: the build packages, libbenchmark-dev, xvfb, xdotool, imagemagick.
# Usage: bash bench/figures.sh
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-figures"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANTA_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" --target orvanta orvanta_bench >/dev/null || exit 1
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

# For comparison: a bare freeglut window that only clears itself. Under
# Xvfb, OpenGL is Mesa's software renderer, whose loading takes most of a
# start. The two are started in turn, so that both meet the same load.
cat >"$work/bare.cpp" <<'EOF_BARE'
#include <GL/freeglut.h>
static void draw() { glClearColor(1, 1, 1, 1); glClear(GL_COLOR_BUFFER_BIT); glutSwapBuffers(); }
int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(320, 200);
  glutCreateWindow("Bare window");
  glutDisplayFunc(draw);
  glutMainLoop();
}
EOF_BARE
g++ -O2 -o "$work/bare" "$work/bare.cpp" -lglut -lGL || e2e_fail "cannot build the bare window"

# wait_for_window TITLE T0: prints the window's id once it exists.
wait_for_window() {
  local win=""
  until [ -n "$win" ]; do
    (( $(now_ms) - $2 < 20000 )) || e2e_fail "no window '$1' within 20 s"
    sleep 0.005
    win="$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)"
  done
  echo "$win"
}

say "start-up (5 starts of each)"
window_times=()
frame_times=()
bare_times=()
bare_kb=""
for _ in 1 2 3 4 5; do
  rm -f "$run_dir/tracker.dat"
  t0=$(now_ms)
  (cd "$E2E_TMP" && LIBGL_ALWAYS_SOFTWARE=1 exec "$run_dir/orvanta" >/dev/null 2>&1) &
  ORVANTA_PID=$!
  ORVANTA_WIN="$(wait_for_window Orvanta "$t0")"
  window_times+=($(( $(now_ms) - t0 )))
  until shows_a_frame "$ORVANTA_WIN"; do
    (( $(now_ms) - t0 < 20000 )) || e2e_fail "no frame within 20 s"
  done
  frame_times+=($(( $(now_ms) - t0 )))
  e2e_close_window

  t0=$(now_ms)
  LIBGL_ALWAYS_SOFTWARE=1 "$work/bare" >/dev/null 2>&1 &
  bare_pid=$!
  wait_for_window "Bare window" "$t0" >/dev/null
  bare_times+=($(( $(now_ms) - t0 )))
  sleep 0.5
  bare_kb="$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$bare_pid/status" 2>/dev/null)"
  kill "$bare_pid" 2>/dev/null
  wait "$bare_pid" 2>/dev/null
done
median() { [ $# -gt 0 ] && printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

say "peak memory"
rm -f "$run_dir/tracker.dat"
(cd "$E2E_TMP" && LIBGL_ALWAYS_SOFTWARE=1 exec "$run_dir/orvanta" >/dev/null 2>&1) &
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
echo "| for comparison: start to window of a bare freeglut window on the same display (median of 5) | $(median "${bare_times[@]}") ms | |"
mib() { awk -v k="${1:-0}" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "| peak memory (VmHWM) | $(mib "$peak_kb") MiB | |"
echo "| for comparison: peak memory of the bare freeglut window | $(mib "$bare_kb") MiB | |"
