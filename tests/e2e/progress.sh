#!/usr/bin/env bash
# tracker.dat through the real window: a first start writes it, default keys
# change it field by field, and a second start reads it back. An empty file
# (what a power cut during the first save can leave) starts with character
# 0 and every key unbound, and F1, F12, Y, Esc and A lead back from there.
#   bash progress.sh <orvanta-binary> <source-dir>
set -uo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no 398-byte tracker.dat after the first pass"
dat_expect "$dat" i8 0 1              # character 1 selected
dat_expect "$dat" f4 "$(dat_control 1)" 36   # control 1 on Z
dat_expect "$dat" f4 "$(dat_control -7)" 92  # its twin on Shift+Z
dat_expect "$dat" i8 "$(dat_next 7)" 8
dat_expect "$dat" i16 "$(dat_exp 7 6)" 40    # the preset's 80, clamped

# Character 1: three uses of category 1, one of 2 and one of 7. Then the
# next character, one use, the ring on, one more use (3 + 2 EXP).
e2e_keys z z z x r a z w z
e2e_until dat_is "$dat" i16 "$(dat_exp 2 1)" 8 || e2e_fail "character 2's EXP did not reach the file"
dat_expect "$dat" i8 0 2
dat_expect "$dat" i16 "$(dat_exp 1 1)" 3
dat_expect "$dat" i16 "$(dat_exp 1 2)" 1
dat_expect "$dat" i16 "$(dat_exp 1 7)" 1
dat_expect "$dat" i8 "$(dat_ring 2)" 2
dat_expect "$dat" i8 "$(dat_ring 1)" 0
e2e_capture "$E2E_SHOTS/progress-after-keys.png"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "exit code $E2E_EXIT after closing the window"
[ "$(e2e_file_size "$dat")" = 398 ] || e2e_fail "tracker.dat is not 398 bytes"

# A second start reads the file: character 2 with its ring on is selected.
saved="$E2E_TMP/saved.dat"
cp "$dat" "$saved"
e2e_start_orvanta "$saved"
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_keys z
e2e_until dat_is "$dat" i16 "$(dat_exp 2 1)" 13 || e2e_fail "the second start did not go on from the saved state"
dat_expect "$dat" i16 "$(dat_exp 1 1)" 3
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "exit code $E2E_EXIT after the second start"

# An empty file: character 0, no key bound. Z does nothing; on the controls
# screen F12 and Y bind the default keys, and after Esc, A selects
# character 1, where Z adds a use.
empty="$E2E_TMP/empty.dat"
: >"$empty"
e2e_start_orvanta "$empty"
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "the empty file was not written whole at the first pass"
dat_expect "$dat" i8 0 0
dat_expect "$dat" f4 "$(dat_control 1)" 0
cp "$dat" "$E2E_TMP/unbound.dat"
e2e_backdate "$dat"
e2e_keys z
e2e_until e2e_written "$dat" || e2e_fail "Z made no pass"
cmp -s "$dat" "$E2E_TMP/unbound.dat" || e2e_fail "Z, bound to no key, changed the file"
e2e_keys F1 F12 y
e2e_until dat_is "$dat" f4 "$(dat_control 1)" 36 || e2e_fail "F12 and Y did not bind the default keys"
e2e_keys Escape a z
e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" 1 || e2e_fail "A and Z did not add a use for character 1"
dat_expect "$dat" i8 0 1
[ -s "$E2E_RUN_DIR/stderr.txt" ] && e2e_fail "the empty file brought errors"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "exit code $E2E_EXIT after the empty file's run"
e2e_log "ok"
