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
dat_wait_size "$dat" 398 || e2e_fail "no tracker.dat after the start"
e2e_keys z
dat_wait "$dat" i16 "$(dat_exp 1 1)" 1 || e2e_fail "Z did not add a use"
cp "$dat" "$E2E_TMP/before.dat"

# The second start, from the same folder.
second_err="$E2E_TMP/second-stderr.txt"
(cd "$E2E_TMP" && ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 \
   exec "$E2E_RUN_DIR/orvanta" >/dev/null 2>"$second_err") &
second=$!
expected="Error 70: Permission denied (Orvanta is already running from this folder)"
for ((i = 0; i < E2E_WAIT_SECONDS * 10; i++)); do
  grep -q "already running" "$second_err" 2>/dev/null && break
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
[ "$(head -n1 "$second_err")" = "$expected" ] ||
  e2e_fail "the second start said '$(head -n1 "$second_err")', not '$expected'"

# Its window shows the box; Esc ends it.
second_win=""
for ((i = 0; i < E2E_WAIT_SECONDS * 10; i++)); do
  second_win="$(xdotool search --name '^Orvanta$' 2>/dev/null | grep -vx "$first_win" | head -n1)"
  [ -n "$second_win" ] && break
  sleep 0.1
done
[ -n "$second_win" ] || e2e_fail "the second start showed no window"
xdotool windowmove "$second_win" 400 300 2>/dev/null
ORVANTA_WIN="$second_win" e2e_capture "$E2E_SHOTS/second-instance.png"
xdotool windowfocus "$second_win" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers Escape
for ((i = 0; i < E2E_WAIT_SECONDS * 10; i++)); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$second" 2>/dev/null && { kill -9 "$second"; e2e_fail "Esc did not end the second start"; }
wait "$second"
code=$?
[ "$code" = 1 ] || e2e_fail "the second start ended with exit code $code, not 1"
[ "$(grep -c '^Error ' "$second_err")" = 1 ] || e2e_fail "the second start reported more than its one error"

# The first goes on as it was.
cmp -s "$dat" "$E2E_TMP/before.dat" || e2e_fail "tracker.dat changed while the second start ran"
ORVANTA_WIN="$first_win"
e2e_keys x
dat_wait "$dat" i16 "$(dat_exp 1 2)" 1 || e2e_fail "the first Orvanta no longer takes keys"
[ -s "$E2E_RUN_DIR/stderr.txt" ] && e2e_fail "the first Orvanta reported errors"

# Killed, it leaves the folder free for the next start.
kill -KILL "$ORVANTA_PID"
wait "$ORVANTA_PID" 2>/dev/null
(cd "$E2E_TMP" && ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 \
   exec "$E2E_RUN_DIR/orvanta" >"$E2E_RUN_DIR/stdout.txt" 2>"$E2E_RUN_DIR/stderr.txt") &
ORVANTA_PID=$!
e2e_wait_window
e2e_keys z
dat_wait "$dat" i16 "$(dat_exp 1 1)" 2 || e2e_fail "the start after a kill does not take keys"
[ -s "$E2E_RUN_DIR/stderr.txt" ] && e2e_fail "the start after a kill reported: $(head -n1 "$E2E_RUN_DIR/stderr.txt")"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT"

echo "[e2e] second_instance: all checks passed"
