#!/usr/bin/env bash
# The window on desktops a person may have. Under a window manager that
# looks at each window the moment it asks to be mapped, as task bars do to
# group it and find its icon, the window already names its class, Orvanta,
# and its process, and has its title and its icon (data/icon.png). After a
# manager has quit and left the root naming its gone window, the program
# starts all the same. In both the window takes keys and closing it ends the
# program with exit code 0.
# Usage: bash desktop.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
command -v xprop >/dev/null || e2e_fail "missing tool: xprop (x11-utils)"
e2e_start_xvfb

# use_and_close WHERE: starts the program, presses Z (one use of category 1
# of character 1), then closes the window as a manager's close button does.
# USED_PID and ORVANTA_WIN keep the program's process and window.
use_and_close() {
  e2e_start_orvanta
  e2e_wait_window
  USED_PID="$ORVANTA_PID"
  local dat="$E2E_RUN_DIR/tracker.dat"
  e2e_keys z
  e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 1 || e2e_fail "$1: Z did not add a use"
  e2e_close_window
  [ "$E2E_EXIT" = 0 ] || e2e_fail "$1: closing the window gave exit code $E2E_EXIT, not 0"
}

# ---- under a manager that watches each map request ------------------------
maps="$E2E_TMP/maps.txt"
(ASAN_OPTIONS=detect_leaks=0 exec "$E2E_MINI_WM" watch) >"$maps" 2>"$E2E_TMP/wm-stderr.txt" &
wm_pid=$!
e2e_until grep -qx ready "$maps" || e2e_fail "the window manager did not start: $(cat "$E2E_TMP/wm-stderr.txt")"

# The manager printed each line before it mapped the window, so every line
# is there once keys have reached the window. Every window the program maps
# names itself at once.
use_and_close "under a window manager"
window="$(printf '0x%x' "$ORVANTA_WIN")"
grep -q "^map $window " "$maps" || e2e_fail "the manager saw no map request of the window $window:
$(cat "$maps")"
named=" instance=\"Orvanta\" class=\"Orvanta\" pid=$USED_PID\$"
unnamed="$(grep '^map ' "$maps" | grep -v "$named")"
[ -z "$unnamed" ] || e2e_fail "at their map requests the windows said
$unnamed
not instance=\"Orvanta\" class=\"Orvanta\" pid=$USED_PID"
# The icon's size is in its PNG header: width and height, big-endian, from
# byte 16.
icon_size="$(od -An -tu1 -j16 -N8 "$E2E_SOURCE/data/icon.png" |
  awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')"
whole="^map $window title=\"Orvanta\" icon=$icon_size "
grep -q "$whole" "$maps" || e2e_fail "at its map request the window said
$(grep "^map $window " "$maps")
not title=\"Orvanta\" icon=$icon_size (the size of data/icon.png)"
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null

# ---- after a manager has quit ---------------------------------------------
# The server may not yet have let the watching manager go: the stale one
# tries again until it may take its place.
e2e_until e2e_mini_wm stale >/dev/null 2>"$E2E_TMP/wm-stderr.txt" ||
  e2e_fail "the stale window manager did not start: $(cat "$E2E_TMP/wm-stderr.txt")"
check="$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')"
[ -n "$check" ] || e2e_fail "the root names no manager's window"
xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_FULLSCREEN || e2e_fail "the root lists no full screen"
xprop -id "$check" >/dev/null 2>&1 && e2e_fail "the manager's window $check still exists"
use_and_close "after a window manager quit"

echo "[e2e] desktop: all checks passed"
