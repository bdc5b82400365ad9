#!/usr/bin/env bash
# Answering the error box in the real window. "tracker.dat" is turned into a
# folder while the program runs, so every save fails: the open once, then
# each of its 277 fields, one box each.
# - An Esc typed a moment after the key that brings the box does not end
#   the program; an Esc pressed once the box has been on screen a while does.
# - An Esc held down from before the box never ends it; let go and pressed
#   again, it does.
# - Enter continues at once: held down, it answers a whole save's boxes, and
#   standard error shows the open's error and the 277 fields'; its repeats
#   then wait for it to be let go, so no second save follows until Enter is
#   pressed again.
# - An Esc pressed right after a held Enter was let go at a box ends the
#   program at once: the box has been seen.
# - Keys other than Enter and Esc typed while a box is up wait for the
#   program: with control 1 bound to 200.0, a key no table has, the controls
#   screen brings a box at every frame, and F1, F12 and Y typed with the
#   boxes up still restore the default keys, each box answered with Enter.
# Usage: bash error_answers.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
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
# The Enter that the main screen reads makes a save whose open and 277 fields
# fail; held, it answers all 278 boxes, and its repeats after them are not
# the main screen's: no second save comes until it is pressed anew.
start_with_folder
xdotool keydown Return
wait_errors 278
sleep 1.5  # the key repeats meanwhile
xdotool keyup Return
sleep 0.5
e2e_running || e2e_fail "the program ended while Enter was held"
numbers="$(grep '^Error ' "$err" | sed 's/^Error \([0-9]*\):.*/\1/' | uniq -c |
  awk '{ printf "%s%sx%s", sep, $1, $2; sep = " " }')"
[ "$numbers" = "1x75 277x52" ] ||
  e2e_fail "holding Enter gave the errors $numbers, not one save's open error and its 277 field errors"
e2e_keys Return  # pressed anew: the main screen's, and its save fails again
wait_errors 279
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
e2e_log "held Enter: ok"

# ---- keys typed at the boxes: restoring the default keys ------------------------
e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
err="$E2E_RUN_DIR/stderr.txt"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no tracker.dat after the start"
e2e_close_window
printf '\x00\x00\x48\x43' | dd of="$dat" bs=1 seek="$(dat_control 1)" conv=notrunc 2>/dev/null
dat_expect "$dat" f4 "$(dat_control 1)" 200
e2e_launch
e2e_wait_window
# F1 brings the first box (the main screen compares the key with control
# 1's), and F12 and Y are typed while it is up.
e2e_keys F1
wait_errors 1
e2e_keys F12 y
enters=0
until dat_is "$dat" f4 "$(dat_control 1)" 36; do
  ((enters < 10)) || e2e_fail "10 Enters at the boxes, and control 1 is still $(dat_read "$dat" f4 "$(dat_control 1)")"
  e2e_keys Return
  ((enters += 1))
done
e2e_log "the default keys are back after $enters boxes"
reported="$(error_lines)"
e2e_keys Escape z  # leave the controls screen; Z adds a use, with no box
e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 1 || e2e_fail "Z did not add a use after the keys were restored"
[ "$(error_lines)" = "$reported" ] || e2e_fail "errors were still reported after the default keys were restored"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
e2e_log "keys at the boxes: ok"

# ---- an Esc right after a held Enter was let go at a box -------------------------
# With control 1 bound to 200.0, the controls screen brings a box at every
# frame, and a held Enter answers them one after another. Let go, the box
# that came up last stays; an Esc pressed a moment later is meant, however
# new that box, and ends the program at once.
printf '\x00\x00\x48\x43' | dd of="$dat" bs=1 seek="$(dat_control 1)" conv=notrunc 2>/dev/null
e2e_launch
e2e_wait_window
e2e_keys F1
wait_errors 1
xdotool keydown Return
wait_errors 30
xdotool keyup Return
sleep 0.08
xdotool key Escape
E2E_WAIT_SECONDS=3 e2e_wait_exit
[ "$E2E_EXIT" = 1 ] || e2e_fail "an Esc right after Enter was let go at a box gave exit code $E2E_EXIT, not 1"
e2e_log "Esc after a held Enter: ok"

echo "[e2e] error_answers: all checks passed"
