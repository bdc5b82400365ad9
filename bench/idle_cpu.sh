#!/usr/bin/env bash
# Idle cost of the running program: starts it under Xvfb, lets it settle for
# 2 s, then reads its CPU time (user + system, /proc/PID/stat) over 10 s and
# prints the share of one core. Also prints how long the window took to
# appear. Not run by ctest; use a Release build for meaningful numbers.
# Usage: bash bench/idle_cpu.sh [orvanta-binary] [source-dir]
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/orvanta}"
source_dir="${2:-$root}"
source "$root/tests/e2e/lib/xvfb.sh"
e2e_setup "$binary" "$source_dir"
e2e_start_xvfb

started=$(date +%s%N)
e2e_start_orvanta
e2e_wait_window
shown=$(date +%s%N)
echo "window after $(( (shown - started) / 1000000 )) ms"

cpu_ticks() {  # utime + stime, fields 14 and 15 (after the command name)
  sed 's/^.*) //' "/proc/$ORVANTA_PID/stat" | awk '{ print $12 + $13 }'
}

sleep 2
e2e_running || e2e_fail "orvanta ended while settling"
before=$(cpu_ticks)
sleep 10
e2e_running || e2e_fail "orvanta ended while measured"
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v d=$((after - before)) -v hz="$hz" \
  'BEGIN { printf "idle CPU: %.2f%% of one core (%d ticks of 1/%d s in 10 s)\n", 100 * d / (hz * 10), d, hz }'
# The program ends with the rest of what the script started, at its exit.
