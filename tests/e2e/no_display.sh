#!/usr/bin/env bash
# Without a display to open its window on, the program says so on standard
# error and ends at once with exit code 1, before it writes anything: with
# no display named at all (DISPLAY and WAYLAND_DISPLAY unset), and with
# DISPLAY naming one where no server answers.
# Usage: bash no_display.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"

# No Wayland socket in a runtime folder of its own, and no video driver
# named by hand: the display variables alone decide.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# ends_at_once WHAT MESSAGE: starts a fresh copy and checks that it ends
# within a few seconds with exit code 1, having said a line that starts with
# MESSAGE on standard error and written no tracker.dat.
ends_at_once() {
  e2e_start_orvanta
  E2E_WAIT_SECONDS=10 e2e_wait_exit
  [ "$E2E_EXIT" != 124 ] || e2e_fail "$1: the program was still running after 10 s"
  [ "$E2E_EXIT" = 1 ] || e2e_fail "$1: exit code $E2E_EXIT, not 1"
  grep -q "^$2" "$E2E_RUN_DIR/stderr.txt" ||
    e2e_fail "$1: no line starting '$2' on standard error"
  [ -e "$E2E_RUN_DIR/tracker.dat" ] && e2e_fail "$1: the program wrote tracker.dat"
  return 0
}

ends_at_once "with no display" "Orvanta: there is no display to open the window on"

# A display number that no server holds: no socket, no lock file, and no
# answer (from a server listening elsewhere) either.
for ((number = 590; number < 690; number++)); do
  [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
  xdpyinfo -display ":$number" >/dev/null 2>&1 || break
done
((number < 690)) || e2e_fail "found no free display number"
export DISPLAY=":$number"
ends_at_once "on the display $DISPLAY, where no server runs" "Orvanta: "

echo "[e2e] no_display: all checks passed"
