#!/usr/bin/env bash
# Shift+Tab in the real window, typed as xdotool's shift+Tab and as Tab
# pressed while Shift_L is held down. It reaches the program as its own key
# text, a zero byte and 15, which no control can take:
# - on the main screen it makes a pass and a save;
# - on the controls screen, while a new key is being chosen, it is refused
#   and ends the choice (a plain Tab would be taken);
# - on a help page it turns the page.
# Usage: bash shift_tab.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

shift_plus_tab() {
  xdotool windowfocus "$ORVANTA_WIN" 2>/dev/null
  xdotool key --clearmodifiers shift+Tab
  sleep 0.3
}

tab_with_shift_held() {
  xdotool windowfocus "$ORVANTA_WIN" 2>/dev/null
  xdotool keydown Shift_L key Tab keyup Shift_L
  sleep 0.3
}

# wait_binding CONTROL KEY_INDEX: until tracker.dat holds the binding.
wait_binding() {
  e2e_until dat_is "$dat" f4 "$(dat_control "$1")" "$2" ||
    e2e_fail "$way: control $1 is bound to $(dat_read "$dat" f4 "$(dat_control "$1")"), not $2"
}

for way in shift_plus_tab tab_with_shift_held; do
  e2e_start_orvanta
  e2e_wait_window
  dat="$E2E_RUN_DIR/tracker.dat"
  e2e_until e2e_size_is "$dat" 398 || e2e_fail "no tracker.dat after the start"
  sleep 0.5

  # Main screen: a pass, so a save (of the same bytes).
  e2e_backdate "$dat"
  "$way"
  e2e_until e2e_written "$dat" || e2e_fail "$way: Shift+Tab made no pass on the main screen"

  # Controls screen: control 11 (Q) waits for a new key; Shift+Tab is
  # refused and ends the wait, so the K after it binds nothing. Then control
  # 12 is given J, which shows that the keys before it were all read.
  e2e_keys F1 Down Down Down Down Down Down Down Down Down Down Return
  "$way"
  e2e_keys k Down Return j
  wait_binding 12 20
  [ "$(dat_read "$dat" f4 "$(dat_control 11)")" = 27 ] ||
    e2e_fail "$way: Shift+Tab did not end the choice of a new key (control 11 took K)"

  # Help pages: F1 shows the first page, Shift+Tab the second, Shift+Tab
  # goes back to the controls screen, where Enter and Y give control 1 the Y.
  e2e_keys Escape F1 F1
  "$way"
  "$way"
  e2e_keys Return y
  wait_binding 1 35

  e2e_close_window
  [ "$E2E_EXIT" = 0 ] || e2e_fail "$way: closing the window gave exit code $E2E_EXIT"
  e2e_log "$way: ok"
done

echo "[e2e] shift_tab: all checks passed"
