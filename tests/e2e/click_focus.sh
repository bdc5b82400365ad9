#!/usr/bin/env bash
# Without a window manager, a click in the window gives it the keyboard.
# Each window the program maps takes the keyboard focus, and when that window
# goes the focus goes nowhere: after a second Orvanta (from another folder,
# closed) and a refused one (from the first's folder, ended with Esc at its
# box), a click in the first window makes the keys it types count again.
# Usage: bash click_focus.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

e2e_start_orvanta
e2e_wait_window
first_win="$ORVANTA_WIN"
first_pid="$ORVANTA_PID"
first_dir="$E2E_RUN_DIR"
dat="$first_dir/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no tracker.dat after the start"
e2e_keys z
e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 1 || e2e_fail "Z did not add a use"

# The windows that come next are found without being given the focus: the
# program's own windows take it (xdotool's focus would go back to the root
# when its window goes, and the root sends keys to the window under the
# pointer, which would hide what this checks).
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
other_window() {
  ORVANTA_WIN="$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | grep -vx "$first_win" | head -n1)"
  [ -n "$ORVANTA_WIN" ]
}

# ---- a second Orvanta from another folder, closed -------------------------
e2e_start_orvanta
e2e_until other_window || e2e_fail "the second Orvanta showed no window"
E2E_WAIT_SECONDS=5 e2e_until focused "$ORVANTA_WIN" ||
  e2e_log "the second window did not take the keyboard focus"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the second Orvanta gave exit code $E2E_EXIT, not 0"

# ---- a refused second start from the first's folder, Esc at its box -------
E2E_RUN_DIR="$first_dir"
refused_err="$E2E_TMP/refused-stderr.txt"
e2e_launch "$refused_err"
e2e_until grep -q "^Error 70: " "$refused_err" || e2e_fail "the refused start reported no error 70"
e2e_until other_window || e2e_fail "the refused start showed no window"
E2E_WAIT_SECONDS=5 e2e_until focused "$ORVANTA_WIN" ||
  e2e_fail "the refused start's window did not take the keyboard focus"
xdotool key Escape
e2e_wait_exit
[ "$E2E_EXIT" = 1 ] || e2e_fail "Esc at the refused start's box gave exit code $E2E_EXIT, not 1"
ORVANTA_PID="$first_pid"
ORVANTA_WIN="$first_win"
e2e_running || e2e_fail "the first Orvanta ended"

# ---- the first window, before and after a click ---------------------------
# Before the click a key may well go nowhere; what it does is only logged.
xdotool key x
if E2E_WAIT_SECONDS=2 e2e_until dat_is "$dat" i16 "$(dat_exp 1 2)" 1; then
  e2e_log "before the click, X reached the first window"
else
  e2e_log "before the click, X went nowhere (focus: $(xdotool getwindowfocus -f 2>&1))"
fi

xdotool mousemove --window "$first_win" 160 100 click 1
E2E_WAIT_SECONDS=5 e2e_until focused "$first_win" ||
  e2e_log "after the click the focus is $(xdotool getwindowfocus -f 2>&1), not the first window"
xdotool key z
E2E_WAIT_SECONDS=5 e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 2 ||
  e2e_fail "Z typed after a click in the first window did not count"

e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the first window gave exit code $E2E_EXIT, not 0"

echo "[e2e] click_focus: all checks passed"
