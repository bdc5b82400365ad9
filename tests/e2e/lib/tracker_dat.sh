# Reading fields of tracker.dat in the end-to-end scripts (sourced after
# xvfb.sh). Offsets follow the file's layout: the selected character at 0,
# the bindings of controls -7..16 as floats from 1, then one 43-byte block
# per character from 97.

dat_control() { echo $((1 + 4 * ($1 + 7))); }
dat_block() { echo $((97 + 43 * ($1 - 1))); }
dat_ring() { dat_block "$1"; }
dat_next() { echo $(($(dat_block "$1") + 1)); }
dat_learned() { echo $(($(dat_block "$1") + 2 + $2 - 1)); }
dat_exp() { echo $(($(dat_block "$1") + 15 + 4 * ($2 - 1))); }

# dat_read FILE TYPE OFFSET: the field as a number (TYPE i8, i16 or f4).
dat_read() {
  local type
  case "$2" in
    i8) type="d1 -N 1" ;;
    i16) type="d2 -N 2" ;;
    f4) type="f4 -N 4" ;;
    *) e2e_fail "dat_read: unknown type $2" ;;
  esac
  # shellcheck disable=SC2086
  od -An -v --endian=little -j "$3" -t $type "$1" 2>/dev/null | awk '{ v = $1 + 0; print v }'
}

# dat_expect FILE TYPE OFFSET VALUE: fails the test when the field differs.
dat_expect() {
  local got
  got="$(dat_read "$1" "$2" "$3")"
  [ "$got" = "$4" ] || e2e_fail "tracker.dat at $3 ($2): expected $4, found '${got}'"
}

# dat_is FILE TYPE OFFSET VALUE: whether the field has the value (for
# e2e_until while the program catches up with the keys).
dat_is() { [ "$(dat_read "$1" "$2" "$3")" = "$4" ]; }
