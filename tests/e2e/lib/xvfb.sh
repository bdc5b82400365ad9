# Shared helpers for the end-to-end scripts (sourced, never run on its own):
# a private Xvfb, a fresh copy of the program in a temp folder, and xdotool to
# drive its window. Everything started here is stopped on every exit path.
#
#   source "$(dirname "$0")/lib/xvfb.sh"
#   e2e_setup "$1" "$2"            # binary, source dir; installs the trap
#   e2e_start_xvfb                 # exports DISPLAY
#   e2e_start_orvanta              # E2E_RUN_DIR, ORVANTA_PID (optional arg:
#                                  #  a file to place as tracker.dat first)
#   e2e_launch                     # the same copy started again: ORVANTA_PID
#   e2e_start_key_echo [idle]      # the key echo tool instead (its own
#                                  #  folder; ORVANTA_PID, stdout.txt there)
#   e2e_wait_window                # ORVANTA_WIN (optional arg: another title)
#   e2e_window_size                # "320x200"; e2e_window_position: "352,284"
#   e2e_keys z x shift+z Escape    # xdotool key names, typed in order
#   e2e_capture "$E2E_SHOTS/after-keys.png"
#   e2e_close_window               # E2E_EXIT: the program's exit code
#   e2e_wait_exit                  # the same, when it ends by itself
#   e2e_until e2e_byte_is "$E2E_RUN_DIR/tracker.dat" 0 2   # polls a command
#   e2e_fail "message"             # prints and exits 1 (cleanup still runs)
#
# Keys go through XTEST to the focused window, so they look exactly like a
# real keyboard (key state included) to the program.

E2E_BINARY=""
E2E_MINI_WM=""
E2E_KEY_ECHO=""
E2E_SOURCE=""
E2E_TMP=""
E2E_SHOTS=""
E2E_RUN_DIR=""
E2E_XVFB_PID=""
ORVANTA_PID=""
ORVANTA_WIN=""
E2E_EXIT=""
E2E_WAIT_SECONDS=${E2E_WAIT_SECONDS:-30}

e2e_log() { echo "[e2e] $*" >&2; }

# e2e_until COMMAND [ARG...]: runs the command every tenth of a second until
# it succeeds; false when it has not within E2E_WAIT_SECONDS. Every wait of
# the scripts is one of these.
e2e_until() {
  local i
  for ((i = 0; i < E2E_WAIT_SECONDS * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

e2e_fail() {
  echo "[e2e] FAIL: $*" >&2
  if [ -n "$E2E_RUN_DIR" ] && [ -s "$E2E_RUN_DIR/stderr.txt" ]; then
    echo "[e2e] program's standard error:" >&2
    sed 's/^/  | /' "$E2E_RUN_DIR/stderr.txt" >&2
  fi
  exit 1
}

e2e_cleanup() {
  local code=$?
  if [ -n "$ORVANTA_PID" ] && kill -0 "$ORVANTA_PID" 2>/dev/null; then
    kill "$ORVANTA_PID" 2>/dev/null
    sleep 0.2
    kill -9 "$ORVANTA_PID" 2>/dev/null
  fi
  if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
  exit "$code"
}

# e2e_setup BINARY SOURCE_DIR
e2e_setup() {
  E2E_BINARY="$(readlink -f "$1")"
  E2E_SOURCE="$(readlink -f "$2")"
  [ -x "$E2E_BINARY" ] || { echo "[e2e] not an executable: $1" >&2; exit 1; }
  [ -d "$E2E_SOURCE/data" ] || { echo "[e2e] no data/ folder in $2" >&2; exit 1; }
  for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "[e2e] missing tool: $tool" >&2; exit 1; }
  done
  # The test window manager (tests/e2e/tools/mini_wm.c), built with the
  # tests; ctest names it.
  E2E_MINI_WM="${ORVANTA_MINI_WM:-$(dirname "$E2E_BINARY")/mini_wm}"
  # A program on the window runtime that prints each key it reads
  # (tests/e2e/tools/key_echo.cpp), built with the tests too.
  E2E_KEY_ECHO="${ORVANTA_KEY_ECHO:-$(dirname "$E2E_BINARY")/key_echo}"

  E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/orvanta-e2e.XXXXXX")"
  E2E_SHOTS="$(dirname "$E2E_BINARY")/e2e-shots"
  mkdir -p "$E2E_SHOTS"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Starts Xvfb on a display it picks itself (no races with other servers)
# and returns once the display takes clients. -noreset: a server whose last
# client leaves starts afresh, and a client that comes meanwhile is refused
# ("failed to open display"); the wait's own client would be such a last one.
e2e_start_xvfb() {
  local fd_file="$E2E_TMP/display"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  xvfb_alive() {
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  }
  # The number is whole once its line ends.
  xvfb_named() { xvfb_alive && [ "$(tail -c1 "$fd_file" 2>/dev/null)" = "" ] && [ -s "$fd_file" ]; }
  e2e_until xvfb_named || e2e_fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n1 "$fd_file" | tr -d '[:space:]')"
  xvfb_open() { xvfb_alive && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; }
  e2e_until xvfb_open || e2e_fail "Xvfb's display $DISPLAY takes no clients"
  e2e_log "Xvfb on $DISPLAY"
}

# e2e_start_orvanta [TRACKER_DAT]: copies the binary and data/ into a fresh
# folder and starts the program there, from another working folder, so the
# test also checks that it finds its files beside itself.
e2e_start_orvanta() {
  E2E_RUN_DIR="$(mktemp -d "$E2E_TMP/run.XXXXXX")"
  cp "$E2E_BINARY" "$E2E_RUN_DIR/orvanta"
  cp -r "$E2E_SOURCE/data" "$E2E_RUN_DIR/data"
  if [ $# -ge 1 ] && [ -n "$1" ]; then cp "$1" "$E2E_RUN_DIR/tracker.dat"; fi
  e2e_launch
}

# e2e_launch [STDERR_FILE]: starts the program copied in E2E_RUN_DIR, from
# another working folder; sets ORVANTA_PID. Its standard error goes to
# E2E_RUN_DIR/stderr.txt unless another file is given.
e2e_launch() {
  ORVANTA_WIN=""
  E2E_EXIT=""
  (cd "$E2E_TMP" && ASAN_OPTIONS=detect_leaks=0 \
     exec "$E2E_RUN_DIR/orvanta" >"$E2E_RUN_DIR/stdout.txt" 2>"${1:-$E2E_RUN_DIR/stderr.txt}") &
  ORVANTA_PID=$!
  e2e_log "started orvanta (pid $ORVANTA_PID) in $E2E_RUN_DIR"
}

# e2e_start_key_echo [ARG...]: copies the key echo tool into a fresh folder
# (the window runtime takes a lock on its program's folder) and starts it
# there with the arguments, as e2e_launch starts the program: ORVANTA_PID,
# and what it prints in E2E_RUN_DIR/stdout.txt. Its window is "Key echo".
e2e_start_key_echo() {
  [ -x "$E2E_KEY_ECHO" ] ||
    e2e_fail "no key echo tool at $E2E_KEY_ECHO (build the tests, or set ORVANTA_KEY_ECHO)"
  E2E_RUN_DIR="$(mktemp -d "$E2E_TMP/run.XXXXXX")"
  cp "$E2E_KEY_ECHO" "$E2E_RUN_DIR/key_echo"
  ORVANTA_WIN=""
  E2E_EXIT=""
  (cd "$E2E_TMP" && ASAN_OPTIONS=detect_leaks=0 \
     exec "$E2E_RUN_DIR/key_echo" "$@" >"$E2E_RUN_DIR/stdout.txt" 2>"$E2E_RUN_DIR/stderr.txt") &
  ORVANTA_PID=$!
  e2e_log "started key_echo $* (pid $ORVANTA_PID) in $E2E_RUN_DIR"
}

# e2e_wait_window [TITLE]: waits for the window titled "Orvanta" (or TITLE)
# of the started program; sets ORVANTA_WIN and gives it the keyboard focus.
e2e_wait_window() {
  local ids="" title="${1:-Orvanta}"
  window_found() {
    ids="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true)"
    [ -n "$ids" ] && return 0
    kill -0 "$ORVANTA_PID" 2>/dev/null || e2e_fail "the program ended before its window appeared"
    return 1
  }
  e2e_until window_found || e2e_fail "no window titled $title within ${E2E_WAIT_SECONDS}s"
  ORVANTA_WIN="$(echo "$ids" | head -n1)"
  xdotool windowfocus --sync "$ORVANTA_WIN" 2>/dev/null || xdotool windowfocus "$ORVANTA_WIN"
  e2e_log "window $ORVANTA_WIN"
}

# Prints "WIDTHxHEIGHT" of the program's window.
e2e_window_size() {
  xdotool getwindowgeometry "$ORVANTA_WIN" | sed -n 's/^ *Geometry: *//p'
}

# Prints "X,Y" of the program's window on the screen.
e2e_window_position() {
  xdotool getwindowgeometry "$ORVANTA_WIN" | sed -n 's/^ *Position: *\([-0-9]*,[-0-9]*\).*/\1/p'
}

# e2e_keys KEY...: types the keys in order (xdotool key names, e.g. z,
# shift+z, Return, Escape, F1, Up, ctrl+h), then gives the program a moment.
e2e_keys() {
  e2e_running || e2e_fail "orvanta is not running (before keys: $*)"
  xdotool windowfocus "$ORVANTA_WIN" 2>/dev/null
  xdotool key --clearmodifiers --delay 60 "$@"
  sleep 0.3
}

# e2e_type TEXT: types a text character by character.
e2e_type() {
  e2e_running || e2e_fail "orvanta is not running (before typing: $1)"
  xdotool windowfocus "$ORVANTA_WIN" 2>/dev/null
  xdotool type --delay 60 -- "$1"
  sleep 0.3
}

# e2e_mini_wm MODE [ARG]: runs the test window manager (watch, stale, close).
e2e_mini_wm() {
  [ -x "$E2E_MINI_WM" ] ||
    e2e_fail "no window manager tool at $E2E_MINI_WM (build the tests, or set ORVANTA_MINI_WM)"
  ASAN_OPTIONS=detect_leaks=0 "$E2E_MINI_WM" "$@"
}

e2e_running() { [ -n "$ORVANTA_PID" ] && kill -0 "$ORVANTA_PID" 2>/dev/null; }

# e2e_capture FILE.png: the window's picture as a PNG (needs ImageMagick).
e2e_capture() {
  if ! command -v import >/dev/null; then
    e2e_log "import (ImageMagick) missing: no picture $1"
    return 0
  fi
  import -window "$ORVANTA_WIN" "$1" 2>/dev/null || e2e_log "could not capture $1"
  [ -s "$1" ] && e2e_log "picture: $1"
  return 0
}

# e2e_wait_exit: waits for the program to end by itself; E2E_EXIT gets its
# exit code (124 when it had to be killed after E2E_WAIT_SECONDS). Call it
# from the script's own shell, not inside $(...), so that wait sees the process.
e2e_wait_exit() {
  if e2e_until e2e_ended; then
    wait "$ORVANTA_PID" 2>/dev/null
    E2E_EXIT=$?
  else
    kill -9 "$ORVANTA_PID" 2>/dev/null
    wait "$ORVANTA_PID" 2>/dev/null
    E2E_EXIT=124
  fi
  ORVANTA_PID=""
  e2e_log "orvanta ended with exit code $E2E_EXIT"
}

e2e_ended() { ! kill -0 "$ORVANTA_PID" 2>/dev/null; }

# Closes the window as a window manager's close button does (the scripts
# run without one) and waits for the program to end; E2E_EXIT gets its
# exit code.
e2e_close_window() {
  e2e_mini_wm close "$ORVANTA_WIN"
  e2e_wait_exit
}

# e2e_file_byte FILE OFFSET: the unsigned byte at OFFSET, or -1 when the file
# is shorter or missing.
e2e_file_byte() {
  local v
  v="$(od -An -tu1 -j "$2" -N1 "$1" 2>/dev/null | tr -d '[:space:]')"
  echo "${v:--1}"
}

# e2e_byte_is FILE OFFSET VALUE: whether the byte has the value.
e2e_byte_is() { [ "$(e2e_file_byte "$1" "$2")" = "$3" ]; }

# e2e_file_size FILE: its size in bytes, or -1 when missing.
e2e_file_size() {
  if [ -f "$1" ]; then stat -c %s "$1"; else echo -1; fi
}

# e2e_size_is FILE SIZE: whether the file has that many bytes.
e2e_size_is() { [ "$(e2e_file_size "$1")" = "$2" ]; }

# e2e_backdate FILE: sets the file's time back, so that the program's next
# write shows as a change of it (a save may well write the same bytes);
# e2e_written FILE is true once it has.
E2E_OLD_TIME="2000-01-01 00:00:00"
e2e_backdate() { touch -d "$E2E_OLD_TIME" "$1"; }
e2e_written() { [ "$(stat -c %Y "$1")" != "$(date -d "$E2E_OLD_TIME" +%s)" ]; }
