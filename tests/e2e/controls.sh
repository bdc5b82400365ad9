#!/usr/bin/env bash
# The controls screen in the real window: F1, Down, Enter and B give control
# 2 the key B; the window shows the same picture as the headless run of those
# keys; after Esc, B adds a use of category 2 on the main screen and X, its
# old key, does nothing; tracker.dat holds the new bindings.
# Usage: bash controls.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"

tests_binary="$(dirname "$E2E_BINARY")/orvanta_tests"
[ -x "$tests_binary" ] || e2e_fail "no orvanta_tests beside the program: $tests_binary"
command -v import >/dev/null || e2e_fail "missing tool: import (ImageMagick)"

# wait_value TYPE OFFSET VALUE: until tracker.dat's field has the value.
wait_value() {
  e2e_until dat_is "$dat" "$@" || dat_expect "$dat" "$@"
}

e2e_start_xvfb
e2e_start_orvanta
e2e_wait_window
# Without a window manager the window may sit partly off the screen, which
# a capture would cut; put it fully on the screen.
xdotool windowmove --sync "$ORVANTA_WIN" 16 16 2>/dev/null || xdotool windowmove "$ORVANTA_WIN" 16 16
dat="$E2E_RUN_DIR/tracker.dat"
wait_value i16 "$(dat_exp 1 2)" 0

# Control 2 ("Add one use of" button 1, 2) from X to B.
e2e_keys F1 Down Return b
wait_value f4 "$(dat_control 2)" 12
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
wait_value i16 "$(dat_exp 1 2)" 2
sleep 0.5
for c in 1 3 4 5 6 7; do
  dat_expect "$dat" i16 "$(dat_exp 1 "$c")" 0
done

expect_binding() { dat_expect "$dat" f4 "$(dat_control "$1")" "$2"; }
expect_binding 2 12    # B
expect_binding -6 68   # its Shift twin
expect_binding 1 36    # Z, unchanged
expect_binding -7 92

e2e_close_window
[ "$E2E_EXIT" = "0" ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
echo "[e2e] controls: all checks passed"
