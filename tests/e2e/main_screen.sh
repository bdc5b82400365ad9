#!/usr/bin/env bash
# The main screen in the real window: uses, a character change, the ring, a
# counted use, a turn, its repeat and the next deathblow, typed as keys; once
# the animations have settled the window must show, pixel for pixel, the last
# frame of a headless run of the same keys, and tracker.dat must hold the
# same bytes.
# Usage: bash main_screen.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"

tests_binary="$(dirname "$E2E_BINARY")/orvanta_tests"
[ -x "$tests_binary" ] || e2e_fail "no orvanta_tests beside the program: $tests_binary"
for tool in import compare identify; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (ImageMagick)"
done

# The headless run of the same keys: its last frame and its tracker.dat.
headless_png="$E2E_SHOTS/main-screen-headless.png"
headless_dat="$E2E_TMP/headless.dat"
rm -f "$headless_png"
ORVANTA_DATA="$E2E_SOURCE/data" ORVANTA_FRAME_OUT="$headless_png" ORVANTA_DAT_OUT="$headless_dat" \
  ASAN_OPTIONS=detect_leaks=0 "$tests_binary" --gtest_also_run_disabled_tests \
  --gtest_filter='MainScreenWindow.DISABLED_WriteHeadlessFrame' >"$E2E_TMP/headless.txt" 2>&1 ||
  { sed 's/^/  | /' "$E2E_TMP/headless.txt" >&2; e2e_fail "the headless run failed"; }
[ -s "$headless_png" ] && [ -s "$headless_dat" ] || e2e_fail "the headless run wrote no frame or no tracker.dat"

e2e_start_xvfb
e2e_start_orvanta
e2e_wait_window
# Without a window manager the window may sit partly off the screen, which
# a capture would cut; put it fully on the screen.
xdotool windowmove --sync "$ORVANTA_WIN" 16 16 2>/dev/null || xdotool windowmove "$ORVANTA_WIN" 16 16
dat="$E2E_RUN_DIR/tracker.dat"

# Z twice, X, then the next character (A), its ring (W), five counted uses
# (Shift+Z), a use of D, the turn 1, 3 closed with Enter, its repeat (E) and
# the next deathblow (PgDn).
e2e_keys z z x a w shift+z 5 Return d 1 3 Return e Next

# Wait until the file holds what the headless run saved, then let the
# animations settle (the longest, the slide, takes eight frames).
e2e_until cmp -s "$dat" "$headless_dat"
cmp "$dat" "$headless_dat" >&2 || e2e_fail "tracker.dat differs from the headless run's"
sleep 1

shot="$E2E_SHOTS/main-screen-window.png"
rm -f "$shot"
e2e_capture "$shot"
[ -s "$shot" ] || e2e_fail "no capture of the window"
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "320x200" ] || e2e_fail "the window's picture is $size, not 320x200"

# Absolute error: the number of pixels that differ.
differ="$(compare -metric AE "$shot" "$headless_png" "$E2E_SHOTS/main-screen-diff.png" 2>&1 >/dev/null)"
[ "$differ" = "0" ] || e2e_fail "the window differs from the headless frame in $differ pixels (see $E2E_SHOTS)"

e2e_running || e2e_fail "orvanta ended on its own"
e2e_close_window
[ "$E2E_EXIT" = "0" ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
echo "[e2e] main screen: all checks passed"
