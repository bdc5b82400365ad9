#!/usr/bin/env bash
# The controls screen in the real window: F1, Down, Enter and B give control
# 2 the key B; the window shows the same picture as the headless run of those
# keys; after Esc, B adds a use of category 2 on the main screen and X, its
# old key, does nothing; tracker.dat holds the new bindings.
# Usage: bash controls.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"

tests_binary="$(dirname "$E2E_BINARY")/orvanta_tests"
[ -x "$tests_binary" ] || e2e_fail "no orvanta_tests beside the program: $tests_binary"
command -v import >/dev/null || e2e_fail "missing tool: import (ImageMagick)"

# f4_at FILE OFFSET: the little-endian float at OFFSET, as od prints it.
f4_at() { od -An -v --endian=little -j "$2" -N 4 -t f4 "$1" | awk '{ print $1 + 0 }'; }
i16_at() { od -An -v --endian=little -j "$2" -N 2 -t d2 "$1" | awk '{ print $1 + 0 }'; }
control_offset() { echo $((1 + 4 * ($1 + 7))); }
exp_offset() { echo $((97 + 43 * ($1 - 1) + 15 + 4 * ($2 - 1))); }

# wait_value WHAT FILE OFFSET VALUE: polls until the field has the value.
wait_value() {
  local i got=""
  for ((i = 0; i < E2E_WAIT_SECONDS * 10; i++)); do
    got="$("$1" "$2" "$3" 2>/dev/null)"
    [ "$got" = "$4" ] && return 0
    sleep 0.1
  done
  e2e_fail "tracker.dat at $3: expected $4, found '$got'"
}

e2e_start_xvfb
e2e_start_orvanta
e2e_wait_window
# Without a window manager the window may sit partly off the screen, which
# a capture would cut; put it fully on the screen.
xdotool windowmove --sync "$ORVANTA_WIN" 16 16 2>/dev/null || xdotool windowmove "$ORVANTA_WIN" 16 16
dat="$E2E_RUN_DIR/tracker.dat"
wait_value i16_at "$dat" "$(exp_offset 1 2)" 0

# Control 2 ("Add one use of" button 1, 2) from X to B.
e2e_keys F1 Down Return b
wait_value f4_at "$dat" "$(control_offset 2)" 12
sleep 1  # the highlight glides back from the key column
shot="$E2E_SHOTS/controls-screen.png"
rm -f "$shot"
e2e_capture "$shot"
[ -s "$shot" ] || e2e_fail "no capture of the controls screen"
ORVANTA_CAPTURE="$shot" ORVANTA_DATA="$E2E_SOURCE/data" ASAN_OPTIONS=detect_leaks=0 \
  "$tests_binary" --gtest_also_run_disabled_tests \
  --gtest_filter='ControlsScreenWindow.DISABLED_CaptureMatchesHeadlessFrame' >"$E2E_TMP/compare.txt" 2>&1 ||
  { sed 's/^/  | /' "$E2E_TMP/compare.txt" >&2; e2e_fail "the window's controls screen differs from the headless frame"; }

# Back on the main screen, B (character 1: one EXP per use) adds to category 2; X is bound to nothing now.
e2e_keys Escape b b x
wait_value i16_at "$dat" "$(exp_offset 1 2)" 2
sleep 0.5
for c in 1 3 4 5 6 7; do
  [ "$(i16_at "$dat" "$(exp_offset 1 "$c")")" = "0" ] || e2e_fail "category $c changed"
done

expect_binding() {
  local got
  got="$(f4_at "$dat" "$(control_offset "$1")")"
  [ "$got" = "$2" ] || e2e_fail "control $1 bound to $got, not $2"
}
expect_binding 2 12    # B
expect_binding -6 68   # its Shift twin
expect_binding 1 36    # Z, unchanged
expect_binding -7 92

e2e_close_window
[ "$E2E_EXIT" = "0" ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
echo "[e2e] controls: all checks passed"
