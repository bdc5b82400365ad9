#!/usr/bin/env bash
# Held keys in the real window. A held key repeats as presses with no
# release between them; the window tells those repeats from new presses:
# - a key let go while another window has the focus is no longer held, so
#   the next press of Esc at an error box, or of Pause, counts as new;
# - Alt+Enter held down takes one step of the screen modes, not one per
#   repeat.
# Usage: bash held_keys.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"
command -v xev >/dev/null || e2e_fail "missing tool: xev (x11-utils)"
e2e_start_xvfb

# Another client's window to give the focus to.
xev -geometry 200x100+700+20 >/dev/null 2>&1 &
other_found() { other="$(xdotool search --name '^Event Tester$' 2>/dev/null | head -n1)"; [ -n "$other" ]; }
e2e_until other_found || e2e_fail "no second window"

# let_go_elsewhere KEY: KEY, held down in the program's window, is let go
# while the other window has the focus; then the program has it again.
let_go_elsewhere() {
  xdotool windowfocus --sync "$ORVANTA_WIN"
  xdotool keydown "$1"
  sleep 0.8  # it repeats meanwhile
  xdotool windowfocus --sync "$other"
  xdotool keyup "$1"
  sleep 0.3
  xdotool windowfocus --sync "$ORVANTA_WIN"
  sleep 0.3
}

e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no tracker.dat after the start"
sleep 0.5

# ---- Pause let go elsewhere: the next Pause halts again -----------------------
let_go_elsewhere Pause  # halts; A ends the halt and is consumed
e2e_keys a
e2e_keys Pause a
sleep 0.5
[ "$(e2e_file_byte "$dat" 0)" = 1 ] || e2e_fail "Pause, after being let go elsewhere, did not halt the program"
e2e_keys a
e2e_until e2e_byte_is "$dat" 0 2 || e2e_fail "A after the halt did not select character 2"
e2e_log "Pause let go elsewhere: ok"

# ---- Alt+Enter held: one step, to full screen ---------------------------------
start_size="$(e2e_window_size)"
xdotool keydown alt+Return
sleep 0.8  # the first step, and repeats from here on
for _ in $(seq 15); do
  size="$(e2e_window_size)"
  [ "$size" = 1024x768 ] || { xdotool keyup alt+Return; e2e_fail "with Alt+Enter held the window went to $size"; }
  sleep 0.1
done
xdotool keyup alt+Return
e2e_keys alt+Return alt+Return  # full screen filled, then the window again
window_back() { [ "$(e2e_window_size)" = "$start_size" ]; }
e2e_until window_back || e2e_fail "two more steps left the window at $(e2e_window_size), not $start_size"
e2e_log "Alt+Enter held: ok"

# ---- Esc let go elsewhere: the next Esc at an error box ends the program ------
let_go_elsewhere Escape
rm "$dat" && mkdir "$dat"  # every save fails from here on
e2e_keys z
e2e_until grep -q '^Error ' "$E2E_RUN_DIR/stderr.txt" || e2e_fail "no error box"
sleep 0.6  # the box takes Esc once it has been on screen a moment
e2e_keys Escape
e2e_wait_exit
[ "$E2E_EXIT" = 1 ] || e2e_fail "Esc at the box, after Esc was let go elsewhere, gave exit code $E2E_EXIT, not 1"
e2e_log "Esc let go elsewhere: ok"

echo "[e2e] held_keys: all checks passed"
