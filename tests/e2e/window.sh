#!/usr/bin/env bash
# The real window under Xvfb: started from another folder it finds its files,
# opens a 320x200 window titled "Orvanta" that names its class and process,
# whose first picture is the program's own frame (a program that presents
# nothing gets its window all the same),
# takes keys, halts on Pause until the next key press, whatever the key, a
# lone modifier included (that key is consumed), ends with exit code 0 when its window is closed,
# and on Ctrl+Break; its error box takes Enter and Esc, and other keys typed
# at it wait for the program.
# Usage: bash window.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"
command -v xprop >/dev/null || e2e_fail "missing tool: xprop (x11-utils)"
command -v import >/dev/null || e2e_fail "missing tool: import (imagemagick)"
e2e_start_xvfb

# viewable_window PID: sets SHOWN_WIN to the process's window once it is on
# screen (mapped and viewable), whatever its title.
viewable_window() {
  SHOWN_WIN="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1)"
  [ -n "$SHOWN_WIN" ]
}

# ---- a first start: window, keys, pause, closing --------------------------
e2e_start_orvanta

# The first picture on screen is the program's frame, not a black stand-in:
# the window is captured the moment it is viewable, as fast as the poll goes.
deadline=$((SECONDS + E2E_WAIT_SECONDS))
until viewable_window "$ORVANTA_PID"; do
  ((SECONDS < deadline)) || e2e_fail "no window of the program on screen within ${E2E_WAIT_SECONDS}s"
  e2e_running || e2e_fail "orvanta ended before its window appeared"
done
first_picture="$E2E_TMP/first-picture.rgb"
import -window "$SHOWN_WIN" -depth 8 "rgb:$first_picture" 2>/dev/null || e2e_fail "could not capture the window"
[ -s "$first_picture" ] || e2e_fail "the window's first capture is empty"
lit="$(tr -d '\000' <"$first_picture" | wc -c)"
[ "$lit" -gt 0 ] || e2e_fail "the window's first picture is all black, not the program's frame"

e2e_wait_window
size="$(e2e_window_size)"
[ "$size" = "320x200" ] || e2e_fail "window is $size, not 320x200"

# Task bars group the window and find its icon by its class; the process id
# with the machine names its process.
expected_props="WM_CLASS(STRING) = \"Orvanta\", \"Orvanta\"
_NET_WM_PID(CARDINAL) = $ORVANTA_PID
WM_CLIENT_MACHINE(STRING) = \"$(uname -n)\""
props="$(xprop -id "$ORVANTA_WIN" WM_CLASS _NET_WM_PID WM_CLIENT_MACHINE 2>&1)"
[ "$props" = "$expected_props" ] || e2e_fail "the window's properties are
$props
not
$expected_props"

dat="$E2E_RUN_DIR/tracker.dat"
# Start-up writes the file with character 1 selected (byte 0).
e2e_until e2e_byte_is "$dat" 0 1 || e2e_fail "tracker.dat was not written with character 1 at start-up"

e2e_keys z x c
e2e_running || e2e_fail "orvanta ended after a few keys"
e2e_capture "$E2E_SHOTS/window-main.png"

# A (select the next character) while paused only ends the pause.
e2e_keys Pause
e2e_keys a
sleep 0.5
[ "$(e2e_file_byte "$dat" 0)" = "1" ] || e2e_fail "the key that ended the pause reached the tracker"
e2e_keys a
e2e_until e2e_byte_is "$dat" 0 2 || e2e_fail "A after the pause did not select character 2"
sleep 0.5
[ "$(e2e_file_byte "$dat" 0)" = "2" ] || e2e_fail "a key acted twice"

# Any key ends the pause, keys that type nothing included, and a lone
# Shift, Ctrl, Alt or Super too. Each A after the key that the pause ate
# selects the next character.
character=2
next_character() {
  character=$((character % 7 + 1))
  e2e_until e2e_byte_is "$dat" 0 "$character" || e2e_fail "$1: A did not select character $character"
}
for key in Scroll_Lock ctrl+space Menu Shift_L Control_L Alt_L Super_L; do
  e2e_keys Pause "$key" a
  next_character "Pause, $key, A"
done
sleep 0.5
[ "$(e2e_file_byte "$dat" 0)" = "$character" ] || e2e_fail "a key acted twice after a pause"

e2e_close_window
[ "$E2E_EXIT" = "0" ] || e2e_fail "closing the window gave exit code $E2E_EXIT, not 0"
dat_size="$(e2e_file_size "$dat")"
[ "$dat_size" = "398" ] || e2e_fail "tracker.dat has $dat_size bytes, not 398"

# ---- a second start: Ctrl+Break ends it like closing the window -----------
e2e_start_orvanta "$dat"
e2e_wait_window
sleep 0.5
e2e_keys ctrl+Pause
e2e_wait_exit
[ "$E2E_EXIT" = "0" ] || e2e_fail "Ctrl+Break gave exit code $E2E_EXIT, not 0"

# ---- the error box: without its icon the program reports error 258 -------
mkdir -p "$E2E_TMP/no-icon/data"
cp "$E2E_SOURCE/data/font.png" "$E2E_SOURCE/data/graphics.png" "$E2E_TMP/no-icon/data/"

wait_for_error_box() {
  e2e_until grep -qxF "Error 258: Invalid handle (data/icon.png: file not found)" "$E2E_RUN_DIR/stderr.txt" ||
    e2e_fail "no error 258 naming the missing data/icon.png"
  sleep 0.6  # the box takes Esc once it has been on screen a moment
}

# A key typed at the box waits for the program; Enter continues.
E2E_SOURCE="$E2E_TMP/no-icon" e2e_start_orvanta
e2e_wait_window
wait_for_error_box
e2e_capture "$E2E_SHOTS/window-error-box.png"
e2e_keys a
e2e_keys Return
e2e_until e2e_byte_is "$E2E_RUN_DIR/tracker.dat" 0 2 || e2e_fail "the A typed at the error box was lost"
e2e_close_window
[ "$E2E_EXIT" = "0" ] || e2e_fail "closing the window after an error gave exit code $E2E_EXIT"

# Esc at the box ends the program with a failure code.
E2E_SOURCE="$E2E_TMP/no-icon" e2e_start_orvanta
e2e_wait_window
wait_for_error_box
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" = "1" ] || e2e_fail "Esc at the error box gave exit code $E2E_EXIT, not 1"

# ---- a program that never presents still gets its window -----------------
# (the key echo tool's idle mode only sleeps)
e2e_start_key_echo idle
E2E_WAIT_SECONDS=5 e2e_until viewable_window "$ORVANTA_PID" ||
  e2e_fail "a program that presents nothing had no window on screen within 5 s"
ORVANTA_WIN="$SHOWN_WIN"
e2e_close_window
[ "$E2E_EXIT" = "0" ] || e2e_fail "closing the window of a program that presents nothing gave exit code $E2E_EXIT"

echo "[e2e] window: all checks passed"
