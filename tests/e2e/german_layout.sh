#!/usr/bin/env bash
# Keys as the keyboard's layout types them: with a German layout, AltGr+Q
# types '@', AltGr+M 'µ' (one Latin-1 byte, B5), and AltGr+E '€', which is
# no Latin-1 character, types nothing; none of them is taken for the plain
# letter on its key. In the tracker AltGr+Q therefore does not select the
# last character, as Q does.
# Usage: bash german_layout.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
command -v setxkbmap >/dev/null || e2e_fail "missing tool: setxkbmap (x11-xkb-utils)"
e2e_start_xvfb

# The server keeps the layout for every client that comes later (it runs
# with -noreset, so it does not start afresh between clients).
setxkbmap -layout de || e2e_fail "setxkbmap could not set the German layout"
setxkbmap -query | grep -qx 'layout: *de' || e2e_fail "the layout is not German: $(setxkbmap -query)"

# altgr KEY...: types the keys with AltGr (ISO_Level3_Shift, the right Alt
# key of the German layout) held, at the focused window.
altgr() {
  local keys=()
  for key in "$@"; do keys+=(key "$key"); done
  xdotool keydown ISO_Level3_Shift "${keys[@]}" keyup ISO_Level3_Shift
}

# ---- what the keys type: the key echo tool prints each key it reads -------
e2e_start_key_echo
e2e_wait_window "Key echo"
echoed="$E2E_RUN_DIR/stdout.txt"
e2e_until grep -qx ready "$echoed" || e2e_fail "the key echo did not start"

# A plain Q before and after shows the order and that nothing came between;
# Enter closes the run.
xdotool key q
altgr q m e
xdotool key q Return
closed() { [ "$(tail -n1 "$echoed")" = 0d ]; }
e2e_until closed || e2e_fail "the Enter typed after the keys was not read"
got="$(sed 1d "$echoed" | tr '\n' ' ')"
# q, @, µ, (nothing for €), q, Enter
[ "$got" = "71 40 b5 71 0d " ] ||
  e2e_fail "Q, AltGr+Q, AltGr+M, AltGr+E, Q, Enter were read as (hex) ${got}not 71 40 b5 71 0d"
e2e_close_window

# ---- in the tracker ----------------------------------------------------------
e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_byte_is "$dat" 0 1 || e2e_fail "tracker.dat was not written with character 1 at start-up"

# '@' is bound to nothing: the first character stays selected, and Z after
# it adds a use to that one. (Taken for Q, AltGr+Q would select the last.)
altgr q
xdotool key z
settled() { dat_is "$dat" i16 "$(dat_exp 1 1)" 1 || ! e2e_byte_is "$dat" 0 1; }
e2e_until settled || e2e_fail "Z after AltGr+Q added no use to character 1"
selected="$(e2e_file_byte "$dat" 0)"
[ "$selected" = 1 ] || e2e_fail "AltGr+Q selected character $selected, as Q does: it typed '@'"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT, not 0"

echo "[e2e] german_layout: all checks passed"
