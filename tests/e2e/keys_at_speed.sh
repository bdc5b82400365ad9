#!/usr/bin/env bash
# Every key typed at speed reaches the program once, in order, as the text it
# typed: runs of 2,000 digits and signs typed a few milliseconds apart
# through the real window, at a program that presents a new frame every pass
# as the tracker does while something blinks. Digits and signs have nothing
# but their text to go by (a letter key would still be known by its name).
# A key lost so is rare (a few in ten thousand), so it takes four runs.
#
# The key queue holds 15 keys and drops a key pressed while it is full, as it
# should: a run in which the program fell that far behind (the echo says
# "full", on a busy machine) tells nothing, and another run is typed.
# Usage: bash keys_at_speed.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

count=2000
signs="0123456789-+.,=/"
wanted=4  # whole runs
most_runs=8  # with those in which the queue filled
seed="${E2E_SEED:-$RANDOM}"
e2e_log "$wanted runs of $count keys from '$signs', seed $seed (E2E_SEED repeats them)"

e2e_start_key_echo
e2e_wait_window "Key echo"
echoed="$E2E_RUN_DIR/stdout.txt"
e2e_until grep -qx ready "$echoed" || e2e_fail "the key echo did not start"

whole=0
for ((run = 1; run <= most_runs; run++)); do
  text="$(awk -v n="$count" -v seed="$((seed + run))" -v signs="$signs" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; i++) printf "%s", substr(signs, int(rand() * length(signs)) + 1, 1)
  }')"
  [ "${#text}" = "$count" ] || e2e_fail "made ${#text} keys, not $count"
  # What the program should read: each character's byte in hex, one a line,
  # then Enter (0d), which closes the run.
  expected="$E2E_TMP/expected-$run.txt"
  { printf '%s' "$text" | od -An -v -tx1 -w1 | tr -d ' '; echo 0d; } >"$expected"

  before=$(wc -l <"$echoed")
  # The keys go to the focused window, the echo's, as a keyboard sends them.
  xdotool type --delay 5 -- "$text"
  xdotool key Return
  closed() { [ "$(grep -cx 0d "$echoed")" = "$run" ]; }
  e2e_until closed || e2e_fail "the Enter typed after the keys of run $run was not read"

  got="$E2E_TMP/got-$run.txt"
  tail -n +"$((before + 1))" "$echoed" >"$got"
  if grep -qx full "$got"; then
    e2e_log "run $run: the key queue filled (the program fell behind the typing)"
    continue
  fi
  if ! cmp -s "$expected" "$got"; then
    read_count=$(($(wc -l <"$got") - 1))
    first="$(diff "$expected" "$got" | head -n 8)"
    e2e_fail "the program read $read_count keys where $count were typed (run $run, seed $seed); the first difference (hex, expected < > read):
$first"
  fi
  whole=$((whole + 1))
  ((whole < wanted)) || { echo "[e2e] keys_at_speed: all checks passed"; exit 0; }
done
e2e_fail "the key queue filled in $((most_runs - whole)) of $most_runs runs: this machine was too busy to type at this speed"
