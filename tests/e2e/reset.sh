#!/usr/bin/env bash
# F12's prompts through the real window: N at the first prompt keeps the
# progress; Y then N puts back the first start's file, bindings kept.
#   bash reset.sh <orvanta-binary> <source-dir>
set -uo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no 398-byte tracker.dat after the first pass"
first="$E2E_TMP/first.dat"
cp "$dat" "$first"

e2e_keys z z x a w z
e2e_until dat_is "$dat" i16 "$(dat_exp 2 1)" 5 || e2e_fail "the keys did not reach the file"

# N at the first prompt: nothing changes (the file is written again as is).
e2e_keys F12 n z
e2e_until dat_is "$dat" i16 "$(dat_exp 2 1)" 10 || e2e_fail "no key acted after N at the first prompt"
dat_expect "$dat" i8 0 2
dat_expect "$dat" i8 "$(dat_ring 2)" 2

# Y then N: the reset.
e2e_keys F12
e2e_capture "$E2E_SHOTS/reset-first-prompt.png"
e2e_keys y
e2e_capture "$E2E_SHOTS/reset-second-prompt.png"
e2e_keys n
e2e_until cmp -s "$dat" "$first" || e2e_fail "the file after Y, N differs from the first start's"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "exit code $E2E_EXIT after closing the window"
e2e_log "ok"
