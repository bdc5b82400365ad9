#!/usr/bin/env bash
# The 320x200 picture keeps its 16:10 shape in the real window: resized, the
# window shows it as large as fits, nearest-pixel scaled, centred between
# black bars. Alt+Enter steps through full screen with the shape kept, full
# screen filled, and back to the window as it was, where it was. There is no
# window manager: the program places its window itself.
# Usage: bash picture_shape.sh <orvanta-binary> <source-dir>
set -u
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/tracker_dat.sh"
e2e_setup "$1" "$2"
for tool in import convert compare; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (ImageMagick)"
done
e2e_start_xvfb  # a 1024x768 screen

e2e_start_orvanta
e2e_wait_window
e2e_until e2e_size_is "$E2E_RUN_DIR/tracker.dat" 398 || e2e_fail "no tracker.dat after the start"
# The first window lies wholly on the screen, in its middle.
first_place="$(e2e_window_position) $(e2e_window_size)"
[ "$first_place" = "352,284 320x200" ] ||
  e2e_fail "the first window is at $first_place, not in the middle of the screen (352,284 320x200)"
# The larger sizes below fit on the screen only from its top-left corner,
# and a capture sees only what is on the screen.
xdotool windowmove --sync "$ORVANTA_WIN" 0 0 2>/dev/null || xdotool windowmove "$ORVANTA_WIN" 0 0
sleep 1  # the main screen at rest: nothing moves any more

shots="$E2E_SHOTS/picture-shape"
mkdir -p "$shots"
reference="$shots/reference.png"
import -window "$ORVANTA_WIN" "$reference" 2>/dev/null || e2e_fail "could not capture the window"
[ "$(identify -format %wx%h "$reference")" = 320x200 ] || e2e_fail "the window is not 320x200 at the start"

# differing_pixels A B: how many pixels of two pictures differ.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 + 0 }'; }

# check_picture NAME W H PX PY PW PH: the window is W x H and shows the
# picture scaled to PW x PH at (PX, PY), black everywhere else.
check_picture() {
  local name=$1 w=$2 h=$3 px=$4 py=$5 pw=$6 ph=$7 shot="$shots/$1.png"
  window_is() { [ "$(e2e_window_size)" = "$1" ]; }
  e2e_until window_is "${w}x${h}" || e2e_fail "$name: the window is $(e2e_window_size), not ${w}x${h}"
  sleep 0.5  # the redraw at the new size
  import -window "$ORVANTA_WIN" "$shot" 2>/dev/null || e2e_fail "$name: could not capture the window"
  # Each pixel of the picture, read where the centre of its 320x200 pixel
  # falls, is the reference's: the shape, the place and the nearest-pixel
  # scaling all show there.
  convert "$shot" -crop "${pw}x${ph}+${px}+${py}" +repage -sample '320x200!' "$shots/$name-picture.png"
  local differ
  differ="$(differing_pixels "$shots/$name-picture.png" "$reference")"
  [ "$differ" = 0 ] || e2e_fail "$name: $differ pixels differ from the reference where the picture should be"
  # Everything outside the picture is black: paint the picture black and
  # look for the brightest pixel left.
  local brightest
  brightest="$(convert "$shot" -fill black -draw "rectangle $px,$py $((px + pw - 1)),$((py + ph - 1))" \
    -colorspace Gray -format '%[fx:maxima]' info:)"
  [ "$brightest" = 0 ] || e2e_fail "$name: the bars beside the picture are not black"
  e2e_log "$name: ok"
}

# check_place NAME X,Y: the window's top-left corner is at X,Y on the screen.
check_place() {
  window_at() { [ "$(e2e_window_position)" = "$1" ]; }
  e2e_until window_at "$2" || e2e_fail "$1: the window is at $(e2e_window_position), not $2"
}

# Resized: 1000x400 takes the picture twice as large, 1000x300 one and a half
# times, each between bars on the left and right; 400x500 between bars above
# and below.
xdotool windowsize "$ORVANTA_WIN" 1000 400
check_picture wide-double 1000 400 180 0 640 400
xdotool windowsize "$ORVANTA_WIN" 1000 300
check_picture wide 1000 300 260 0 480 300
xdotool windowsize "$ORVANTA_WIN" 400 500
check_picture tall 400 500 0 125 400 250

# Moved and resized by hand, as a person drags it.
xdotool windowmove "$ORVANTA_WIN" 100 100
xdotool windowsize "$ORVANTA_WIN" 640 400
check_place moved 100,100
check_picture moved 640 400 0 0 640 400

# Alt+Enter: full screen over the whole screen, the shape kept (1024x640
# between bars above and below), then filled, then the window as it was,
# where it was.
e2e_keys alt+Return
check_place full-screen 0,0
check_picture full-screen 1024 768 0 64 1024 640
e2e_keys alt+Return
check_place full-screen-filled 0,0
check_picture full-screen-filled 1024 768 0 0 1024 768
e2e_keys alt+Return
check_place window-again 100,100
check_picture window-again 640 400 0 0 640 400

e2e_running || e2e_fail "orvanta ended"
[ -s "$E2E_RUN_DIR/stderr.txt" ] && e2e_fail "orvanta reported errors"
e2e_close_window
[ "$E2E_EXIT" = 0 ] || e2e_fail "closing the window gave exit code $E2E_EXIT"
echo "[e2e] picture_shape: all checks passed"
