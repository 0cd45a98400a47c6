#!/usr/bin/env bash
# The window keeps its 96-dpi layout at any X resolution, drawn larger: under
# a private Xvfb, the real program starts with the same settings at Xft.dpi
# 96, then at 120, 144 and 192. Each screenshot of its window must be the
# 96-dpi one's size times dpi/96, to the whole pixel, and, scaled back down
# to the 96-dpi size, look like it: a control moved or cut off by the
# scaling shows as a difference where the text drawn at the higher
# resolution does not. The screenshots stay in BUILD_DIR/resolution_shots
# for a person to look at.
#
# Usage: resolution_e2e_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
shots=$build/resolution_shots
source "$here/x_session.sh"
cleanup() { stop_x_session; rm -rf "$work"; }
trap cleanup EXIT

# How alike a screenshot scaled down and the 96-dpi one must be. Both are
# blurred (a Gaussian of BLUR pixels at the 96-dpi size), which evens out
# how a glyph's edges fall on the pixels, while a control's edge moved by a
# few pixels stays apart; then at most DIFFERING pixels may differ by more
# than FUZZ of the full range. Measured on this window: 0 pixels at 120, 144
# and 192 dpi; with one button moved 5 pixels at the higher resolutions, 34
# to 48; with a label cut 5 pixels short, through its last character, 17 to
# 21. A control moved by 1 pixel goes unseen.
readonly BLUR=2 FUZZ=15% DIFFERING=8

for tool in xrdb import compare convert identify; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing: run scripts/install-deps" >&2; exit 1; }
done
# Large enough for the window at 192 dpi, twice 789 x 452 pixels.
start_x_session "$work" 2048x1536
rm -rf "$shots"
mkdir -p "$shots"
# With the pointer off the window it never takes the focus, so no caret
# blinks in the grid's cell editor between two screenshots.
xdotool mousemove 0 0

# Screenshot of the window at Xft.dpi $1, once the chart has been drawn and
# the window no longer changes: two shots half a second apart agree.
shoot_at_dpi() {
  local dpi=$1 tries
  echo "Xft.dpi: $dpi" | xrdb -merge
  # Labels, values and a chart in a font given in points, which must keep
  # its size against the controls.
  printf '%s\r\n' '[Table]' '1,0=Tokyo' '1,1=12.5' '2,0=大阪' '2,1=7' \
    '[Setting]' '単位も記入=1' 'FontSize=10' |
    iconv -f UTF-8 -t CP932 >"$work/quillmark.INI"
  start_window "$build/quillmark" "$work"
  sleep 2.5
  import -window "$WINDOW" "$work/previous.png"
  for ((tries = 0; tries < 40; ++tries)); do
    sleep 0.5
    import -window "$WINDOW" "$shots/dpi$dpi.png"
    if [[ $(compare -metric AE "$work/previous.png" "$shots/dpi$dpi.png" \
      null: 2>&1) == 0 ]]; then
      kill "$APP_PID"
      wait "$APP_PID" 2>/dev/null || true
      APP_PID=
      return 0
    fi
    cp "$shots/dpi$dpi.png" "$work/previous.png"
  done
  echo "the window at $dpi dpi never stopped changing" >&2
  exit 1
}

size_of() { identify -format '%w %h\n' "$1"; }

shoot_at_dpi 96
read -r width height < <(size_of "$shots/dpi96.png")
if [[ "$width $height" != "789 452" ]]; then
  echo "at 96 dpi the window is $width x $height pixels, not 789 x 452" >&2
  exit 1
fi
convert "$shots/dpi96.png" -blur "0x$BLUR" "$work/reference.png"
for dpi in 120 144 192; do
  shoot_at_dpi "$dpi"
  # Qt rounds a half pixel up: 789 x 1.5 = 1183.5 gives 1184.
  expected="$(((width * dpi + 48) / 96)) $(((height * dpi + 48) / 96))"
  read -r w h < <(size_of "$shots/dpi$dpi.png")
  if [[ "$w $h" != "$expected" ]]; then
    echo "at $dpi dpi the window is $w x $h pixels, not ${expected/ / x }" \
      "($dpi/96 times 96 dpi's): see $shots/dpi$dpi.png" >&2
    exit 1
  fi
  convert "$shots/dpi$dpi.png" -resize "${width}x${height}!" \
    -blur "0x$BLUR" "$work/scaled.png"
  differing=$(compare -metric AE -fuzz "$FUZZ" "$work/scaled.png" \
    "$work/reference.png" "$shots/difference$dpi.png" 2>&1 || true)
  echo "at $dpi dpi, scaled down: $differing pixels differ from 96 dpi"
  if ! [[ $differing =~ ^[0-9]+$ ]] || ((differing > DIFFERING)); then
    echo "at $dpi dpi the window does not look like the one at 96 scaled up" \
      "($differing pixels differ, at most $DIFFERING may): see" \
      "$shots/dpi$dpi.png and difference$dpi.png" >&2
    exit 1
  fi
  rm -f "$shots/difference$dpi.png"
done
echo "resolution end-to-end: the window at 120, 144 and 192 dpi is the one at 96, scaled"
