#!/usr/bin/env bash
# Without /proc, the program still finds its own folder from how it was
# started: by an absolute path, by a path relative to the folder it was
# started from, and by its name found through PATH. Each start runs in a
# mount namespace of its own where /proc is unmounted, from another folder
# than the program's; the program must read its pictures and write
# tracker.dat beside itself, never in the folder it was started from.
# Usage: bash no_proc.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
command -v unshare >/dev/null || e2e_fail "missing tool: unshare (util-linux)"
# A machine that makes no mount namespace for us cannot run this test: it
# says so and is counted as skipped (exit code 77).
if ! unshare -m sh -c 'mount --make-rprivate / && umount -l /proc && ! [ -e /proc/self ]' 2>/dev/null; then
  e2e_log "SKIP: cannot unmount /proc in a mount namespace of its own here (it needs root)"
  exit 77
fi
e2e_start_xvfb

# launch_without_proc FOLDER COMMAND: the program started as COMMAND from
# FOLDER, with PATH leading to its folder, in a namespace without /proc.
launch_without_proc() {
  ORVANTA_WIN=""
  (cd "$1" && PATH="$E2E_TMP/nothing:$E2E_RUN_DIR:/usr/bin:/bin" ASAN_OPTIONS=detect_leaks=0 \
     exec unshare -m sh -c 'mount --make-rprivate / && umount -l /proc && exec "$0"' "$2" \
     >"$E2E_RUN_DIR/stdout.txt" 2>"$E2E_RUN_DIR/stderr.txt") &
  ORVANTA_PID=$!
  e2e_log "started orvanta as '$2' from $1 without /proc (pid $ORVANTA_PID)"
}

start_dir="$E2E_TMP/elsewhere"
mkdir -p "$start_dir/sub"
e2e_start_orvanta  # copies the program and its pictures into E2E_RUN_DIR
e2e_wait_window
e2e_close_window
rm -f "$E2E_RUN_DIR/tracker.dat"
relative="$(realpath --relative-to="$start_dir/sub" "$E2E_RUN_DIR/orvanta")"

uses=0
for way in absolute relative name; do
  case $way in
    absolute) command="$E2E_RUN_DIR/orvanta" ;;
    relative) command="$relative" ;;
    name) command="orvanta" ;;
  esac
  launch_without_proc "$start_dir/sub" "$command"
  e2e_wait_window
  dat="$E2E_RUN_DIR/tracker.dat"
  e2e_until e2e_size_is "$dat" 398 || e2e_fail "$way: no tracker.dat beside the program"
  e2e_keys z
  uses=$((uses + 1))
  e2e_until dat_is "$dat" i16 "$(dat_exp 1 1)" "$uses" || e2e_fail "$way: Z did not reach tracker.dat"
  grep -q '^Error ' "$E2E_RUN_DIR/stderr.txt" && e2e_fail "$way: the program reported an error"
  [ -z "$(ls -A "$start_dir/sub")" ] || e2e_fail "$way: the program wrote into the folder it was started from"
  e2e_close_window
  [ "$E2E_EXIT" = 0 ] || e2e_fail "$way: closing the window gave exit code $E2E_EXIT"
  e2e_log "$way: ok"
done

echo "[e2e] no_proc: all checks passed"
