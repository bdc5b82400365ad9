#!/usr/bin/env bash
# A second Orvanta started from the folder of a running one says so in its
# error box and on standard error, and ends; the first goes on untouched. A
# killed Orvanta does not keep the next one from starting.
# Usage: bash second_instance.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

e2e_start_orvanta
e2e_wait_window
first_win="$ORVANTA_WIN"
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no tracker.dat after the start"
e2e_keys z
e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 1 || e2e_fail "Z did not add a use"
cp "$dat" "$E2E_TMP/before.dat"

# The second start, from the same folder. While it runs, ORVANTA_PID and
# ORVANTA_WIN are its own.
first_pid="$ORVANTA_PID"
second_err="$E2E_TMP/second-stderr.txt"
e2e_launch "$second_err"
expected="Error 70: Permission denied (Orvanta is already running from this folder)"
e2e_until grep -qxF "$expected" "$second_err" ||
  e2e_fail "the second start said '$(head -n1 "$second_err")', not '$expected'"

# Its window shows the box; Esc ends it.
second_window() {
  ORVANTA_WIN="$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | grep -vx "$first_win" | head -n1)"
  [ -n "$ORVANTA_WIN" ]
}
e2e_until second_window || e2e_fail "the second start showed no window"
xdotool windowmove "$ORVANTA_WIN" 400 300 2>/dev/null
e2e_capture "$E2E_SHOTS/second-instance.png"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" = 1 ] || e2e_fail "the second start ended with exit code $E2E_EXIT, not 1"
[ "$(grep -c '^Error ' "$second_err")" = 1 ] || e2e_fail "the second start reported more than its one error"
ORVANTA_PID="$first_pid"
ORVANTA_WIN="$first_win"

# The first goes on as it was.
cmp -s "$dat" "$E2E_TMP/before.dat" || e2e_fail "tracker.dat changed while the second start ran"
e2e_keys x
e2e_until dat_is "$dat" i16 "$(dat_exp 1 2)" 1 || e2e_fail "the first Orvanta no longer takes keys"
[ -s "$E2E_RUN_DIR/stderr.txt" ] && e2e_fail "the first Orvanta reported errors"

# Killed, it leaves the folder free for the next start.
kill -KILL "$ORVANTA_PID"
wait "$ORVANTA_PID" 2>/dev/null
e2e_launch
e2e_wait_window
e2e_keys z
e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 2 || e2e_fail "the start after a kill does not take keys"
[ -s "$E2E_RUN_DIR/stderr.txt" ] && e2e_fail "the start after a kill reported: $(head -n1 "$E2E_RUN_DIR/stderr.txt")"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT"

echo "[e2e] second_instance: all checks passed"
