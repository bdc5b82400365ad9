#!/usr/bin/env bash
# The count dialog and the turn dialog through the real window: Shift+Z with
# 12 typed and confirmed, then a turn of buttons 1, 1, 2, and the whole of
# tracker.dat compared with the bytes expected after them.
#   bash dialogs.sh <orvanta-binary> <source-dir>
set -uo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

# ---- the expected file ---------------------------------------------------------
expected="$E2E_TMP/expected.dat"
: >"$expected"

put_byte() { printf "\\x$(printf %02x $(($1 & 0xFF)))" >>"$expected"; }
put_i8() { put_byte "$1"; }
put_i16() { put_byte "$1"; put_byte $(($1 >> 8)); }
# A whole number from 0 up as a little-endian IEEE single.
put_f4() {
  local n=$1 bits=0 e=0
  if ((n > 0)); then
    while (((n >> (e + 1)) > 0)); do e=$((e + 1)); done
    bits=$((((127 + e) << 23) | ((n - (1 << e)) << (23 - e))))
  fi
  put_byte "$bits"; put_byte $((bits >> 8)); put_byte $((bits >> 16)); put_byte $((bits >> 24))
}

put_i8 1  # character 1 selected
# Default bindings of controls -7..16: the Shift twins, control 0, then 1..16.
for key in 92 90 69 88 70 72 84 0 36 34 13 32 14 16 28 1 2 3 27 11 33 15 55 56; do put_f4 "$key"; done
for c in 1 2 3 4 5 6 7; do
  put_i8 0                                   # ring off
  if ((c == 7)); then put_i8 8; else put_i8 1; fi  # next move
  for d in 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    if ((c == 7 && d <= 7)); then put_i8 -1; else put_i8 0; fi
  done
  # EXP, last-turn button and count of categories/slots 1..7.
  case $c in
    # 12 counted uses of category 1, then the turn 1, 1, 2, which passes
    # through categories 1, 2 and 5: one use each, at 1 EXP per use.
    1) exp=(13 1 0 0 1 0 0); turn=(1 1 2 0 0 0 0); counts=(1 1 0 0 1 0 0) ;;
    7) exp=(230 180 90 40 150 40 195); turn=(0 0 0 0 0 0 0); counts=(0 0 0 0 0 0 0) ;;
    *) exp=(0 0 0 0 0 0 0); turn=(0 0 0 0 0 0 0); counts=(0 0 0 0 0 0 0) ;;
  esac
  for m in 0 1 2 3 4 5 6; do put_i16 "${exp[m]}"; put_i8 "${turn[m]}"; put_i8 "${counts[m]}"; done
done
[ "$(e2e_file_size "$expected")" = 398 ] || e2e_fail "expected file is $(e2e_file_size "$expected") bytes"

# ---- the run -------------------------------------------------------------------
e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no 398-byte tracker.dat after the first pass"

e2e_keys shift+z 1 2 Return
e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 12 || e2e_fail "12 uses of category 1 did not reach the file"

e2e_keys 1 1 2 Return
if ! e2e_until cmp -s "$dat" "$expected"; then
  cmp -l "$dat" "$expected" | head -20 >&2
  e2e_fail "tracker.dat differs from the expected bytes (offset, found, expected in octal above)"
fi
e2e_capture "$E2E_SHOTS/dialogs-after-turn.png"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "exit code $E2E_EXIT after closing the window"
e2e_log "ok"
