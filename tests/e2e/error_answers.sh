#!/usr/bin/env bash
# Answering the error box in the real window. "tracker.dat" is turned into a
# folder while the program runs, so every save fails: the open once, then
# each of its 277 fields, one box each.
# - An Esc typed a moment after the key that brings the box does not end
#   the program; an Esc pressed once the box has been on screen a while does.
# - An Esc held down from before the box never ends it; let go and pressed
#   again, it does.
# - Enter continues at once: held down, it answers a whole save's boxes, and
#   standard error shows the open's error, the 277 fields' and then the next
#   save's open error, nothing between.
# Usage: bash error_answers.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

# Starts the program, waits for its first save, and puts a folder in the
# place of tracker.dat.
start_with_folder() {
  e2e_start_orvanta
  e2e_wait_window
  dat="$E2E_RUN_DIR/tracker.dat"
  err="$E2E_RUN_DIR/stderr.txt"
  e2e_until e2e_size_is "$dat" 398 || e2e_fail "no tracker.dat after the start"
  sleep 0.5
  rm "$dat" && mkdir "$dat"
}

# error_lines: how many errors the program has reported.
error_lines() { grep -c '^Error ' "$err" 2>/dev/null || true; }

errors_reported() { [ "$(error_lines)" -ge "$1" ]; }
wait_errors() { e2e_until errors_reported "$1" || e2e_fail "$(error_lines) errors reported, waited for $1"; }

# ---- an Esc typed ahead, then a deliberate one --------------------------------
start_with_folder
xdotool key --clearmodifiers --delay 40 z Escape
wait_errors 1
sleep 1
e2e_running || e2e_fail "an Esc typed with the key that brought the box ended the program"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" = 1 ] || e2e_fail "a deliberate Esc at the box gave exit code $E2E_EXIT, not 1"
e2e_log "typed ahead: ok"

# ---- an Esc held from before the box ------------------------------------------
start_with_folder
xdotool keydown Escape  # the main screen reads it; its save brings the box
wait_errors 1
sleep 1.5               # the key repeats meanwhile
e2e_running || e2e_fail "an Esc held from before the box ended the program"
xdotool keyup Escape
sleep 0.5
e2e_running || e2e_fail "letting go of Esc ended the program"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" = 1 ] || e2e_fail "Esc pressed anew at the box gave exit code $E2E_EXIT, not 1"
e2e_log "held: ok"

# ---- Enter held through a whole save's boxes -----------------------------------
start_with_folder
xdotool keydown Return
wait_errors 279
xdotool keyup Return
e2e_running || e2e_fail "the program ended while Enter was held"
numbers="$(grep '^Error ' "$err" | head -n 279 | sed 's/^Error \([0-9]*\):.*/\1/' | uniq -c |
  awk '{ printf "%s%sx%s", sep, $1, $2; sep = " " }')"
[ "$numbers" = "1x75 277x52 1x75" ] ||
  e2e_fail "the first 279 errors were $numbers, not one open error, 277 field errors and the next open error"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
e2e_log "held Enter: ok"

echo "[e2e] error_answers: all checks passed"
