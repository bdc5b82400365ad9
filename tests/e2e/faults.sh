#!/usr/bin/env bash
# The real program ended with SIGKILL at random moments while keys arrive,
# round after round, each round starting from the file the last one left.
# After every kill "tracker.dat" must be whole and hold a state that the
# program had saved:
# - random keys: 398 bytes, every field in its range, the bindings as they
#   were (no key here rebinds);
# - counted uses of 99 on one category, and resets: then the states saved
#   are known exactly, and the file must be one of them (a field cut in
#   the middle, or bytes that no save wrote, show at once);
# - both: a saved state is a settled one, so the next start's first pass
#   writes it back byte for byte.
#   bash faults.sh <orvanta-binary> <source-dir>
# The random seed is printed; FAULTS_SEED=<n> replays one.
set -uo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
e2e_start_xvfb

ROUNDS=12  # of each kind
DEADLINE_SECONDS=150  # rounds stop here, whatever is left
seed="${FAULTS_SEED:-$(( $(date +%s) % 32768 ))}"
RANDOM=$seed
e2e_log "seed $seed"

# Keys of the main screen and its dialogs and prompts (xdotool names): single
# uses, Shift twins (the count dialog), digits and minus, turns, characters,
# ring, repeat, moves, and F12 with its answers. F1 is left out, so the
# bindings never change.
KEYS=(z x c v d f r z x c v shift+z shift+x shift+d shift+r
      1 2 3 4 5 0 minus BackSpace Return Return Escape
      q a w e Prior Next F12 y n)

# Every key a typist stopped in the middle may leave held down, those of the
# known states' rounds below included. The server keeps its keyboard from
# one client to the next, so a held key would repeat into the next round.
read -r -a HELD_KEYS <<<"$(printf '%s\n' "${KEYS[@]}" F12 y n 9 Return |
  tr '+' '\n' | sort -u | tr '\n' ' ')"

random_keys() {
  local n=$1 out=() i
  for ((i = 0; i < n; i++)); do out+=("${KEYS[RANDOM % ${#KEYS[@]}]}"); done
  echo "${out[@]}"
}

# check_file FILE REFERENCE: FILE is whole and in range, with REFERENCE's bindings.
check_file() {
  local file=$1 reference=$2 size
  size="$(e2e_file_size "$file")"
  [ "$size" = 398 ] || e2e_fail "tracker.dat is $size bytes after the kill"
  cmp -s -n 96 <(tail -c +2 "$file") <(tail -c +2 "$reference") ||
    e2e_fail "the bindings changed"
  local -a b
  read -r -a b <<<"$(od -An -v -tu1 "$file" | tr -s ' \n' '  ')"
  [ "${#b[@]}" = 398 ] || e2e_fail "could not read tracker.dat"
  (( b[0] >= 1 && b[0] <= 7 )) || e2e_fail "selected character ${b[0]}"
  local c m d base next exp button uses buttons points counted ended
  for ((c = 1; c <= 7; c++)); do
    base=$((97 + 43 * (c - 1)))
    (( b[base] == 0 || b[base] == 2 )) || e2e_fail "character $c: ring ${b[base]}"
    next=${b[base + 1]}
    (( next <= 13 )) || e2e_fail "character $c: next move $next"
    for ((d = 1; d <= 13; d++)); do
      (( b[base + 1 + d] == 0 || b[base + 1 + d] == 255 )) ||
        e2e_fail "character $c: move $d marked ${b[base + 1 + d]}"
    done
    (( next == 0 || b[base + 1 + next] == 0 )) || e2e_fail "character $c: next move $next is learned"
    buttons=0 points=0 counted=0 ended=0
    for ((m = 1; m <= 7; m++)); do
      exp=$((b[base + 15 + 4 * (m - 1)] + 256 * b[base + 16 + 4 * (m - 1)]))
      (( exp <= 32767 )) || e2e_fail "character $c category $m: EXP below 0"
      button=${b[base + 17 + 4 * (m - 1)]}
      uses=${b[base + 18 + 4 * (m - 1)]}
      (( button <= 3 )) || e2e_fail "character $c turn slot $m: button $button"
      (( uses <= 7 )) || e2e_fail "character $c category $m: $uses uses in the last turn"
      (( ended == 0 || button == 0 )) || e2e_fail "character $c: a gap in the last turn"
      (( button == 0 )) && ended=1
      (( button > 0 )) && buttons=$((buttons + 1)) points=$((points + button))
      counted=$((counted + uses))
    done
    (( points <= 7 && counted == buttons )) ||
      e2e_fail "character $c: last turn of $buttons buttons, $points points, $counted uses"
  done
}

# Starts the program again in its folder, on the tracker.dat left there,
# and waits for its first pass's save. The file's time is set back first, so
# the save shows as a change of it (the bytes may well stay the same).
restart() {
  e2e_backdate "$dat"
  e2e_launch
  e2e_wait_window
  e2e_until e2e_written "$dat" || e2e_fail "no save after the start"
}

e2e_start_orvanta
e2e_wait_window
dat="$E2E_RUN_DIR/tracker.dat"
e2e_until e2e_size_is "$dat" 398 || e2e_fail "no 398-byte tracker.dat after the first pass"
reference="$E2E_TMP/reference.dat"
cp "$dat" "$reference"
check_file "$dat" "$reference"

# kill_round KEYS...: types the keys while the program runs and ends it
# with SIGKILL at a random moment, then checks that the file is whole and
# that the next start writes it back unchanged. Leaves the program running.
kill_round() {
  local saved="$E2E_TMP/saved.dat" delay=$1 ms typist
  shift
  xdotool key --clearmodifiers --delay "$delay" "$@" 2>/dev/null &
  typist=$!
  ms=$((RANDOM % 1500))
  sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
  kill -KILL "$ORVANTA_PID"
  wait "$ORVANTA_PID" 2>/dev/null
  ORVANTA_PID=""
  kill "$typist" 2>/dev/null
  wait "$typist" 2>/dev/null
  xdotool keyup "${HELD_KEYS[@]}" 2>/dev/null

  check_file "$dat" "$reference"
  cp "$dat" "$saved"
  restart
  cmp -s "$dat" "$saved" || e2e_fail "round $rounds: the state left by the kill was not one the program saved" \
    "(the next start rewrote it: $(cmp "$dat" "$saved" 2>&1))"
}

started=$SECONDS
in_time() { ((SECONDS - started < DEADLINE_SECONDS)); }

# Random keys.
rounds=0
changed=0  # rounds whose keys changed the file
last="$E2E_TMP/last.dat"
cp "$dat" "$last"
while ((rounds < ROUNDS)) && in_time; do
  rounds=$((rounds + 1))
  # shellcheck disable=SC2046
  kill_round $((15 + RANDOM % 50)) $(random_keys 60)
  cmp -s "$dat" "$last" || changed=$((changed + 1))
  cp "$dat" "$last"
done
e2e_log "$rounds rounds of random keys, $changed of them changed the file"
((rounds >= 3)) || e2e_fail "only $rounds rounds before the deadline"
((changed * 2 >= rounds)) || e2e_fail "the keys changed the file in only $changed of $rounds rounds"

# Known states: from the first start, character 1 gets 99 uses of category
# 1 at a time (1 EXP each; no move needs category 1 alone) until its cap of
# 440, and now and then a reset puts it back to 0. Slowly enough that the
# key queue never drops a key.
e2e_close_window
cp "$reference" "$dat"
restart
rounds=0
seen=" "
while ((rounds < ROUNDS)) && in_time; do
  rounds=$((rounds + 1))
  keys=()
  for ((i = 0; i < 8; i++)); do
    if ((RANDOM % 6 == 0)); then keys+=(F12 y n); else keys+=(shift+z 9 9 Return); fi
  done
  kill_round 90 "${keys[@]}"
  exp="$(dat_read "$dat" i16 "$(dat_exp 1 1)")"
  case " 0 99 198 297 396 440 " in
    *" $exp "*) ;;
    *) e2e_fail "round $rounds: character 1 has $exp EXP in category 1, which no save held" ;;
  esac
  expected="$E2E_TMP/expected.dat"
  cp "$reference" "$expected"
  printf "$(printf '\\x%02x\\x%02x' $((exp & 255)) $((exp >> 8)))" |
    dd of="$expected" bs=1 seek="$(dat_exp 1 1)" conv=notrunc status=none
  cmp -s "$dat" "$expected" || e2e_fail "round $rounds: a field besides character 1's EXP changed" \
    "($(cmp "$dat" "$expected" 2>&1))"
  seen+="$exp "
done
e2e_log "$rounds rounds of known states; EXP after each kill:$seen"
((rounds >= 3)) || e2e_fail "only $rounds rounds before the deadline"
e2e_log "all rounds in $((SECONDS - started)) s"

e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "exit code $E2E_EXIT after closing the window"
e2e_log "ok"
