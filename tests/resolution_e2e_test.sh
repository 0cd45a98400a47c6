#!/usr/bin/env bash
# The window keeps its 96-dpi layout at any X resolution: under a private
# Xvfb, the real program starts with the same settings at Xft.dpi 96, then at
# 120, 144 and 192, and each screenshot of its window must equal the one at
# 96 pixel for pixel. The screenshots stay in BUILD_DIR/resolution_shots for
# a person to look at.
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

for tool in xrdb import compare; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing: run scripts/install-deps" >&2; exit 1; }
done
start_x_session "$work"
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
  # Labels, values and a chart in a font given in points, which is what
  # grows first when the resolution is not pinned.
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

shoot_at_dpi 96
for dpi in 120 144 192; do
  shoot_at_dpi "$dpi"
  differing=$(compare -metric AE "$shots/dpi96.png" "$shots/dpi$dpi.png" \
    "$shots/difference$dpi.png" 2>&1 || true)
  if [[ $differing != 0 ]]; then
    echo "at $dpi dpi, $differing pixels differ from 96 dpi:" \
      "see $shots/dpi$dpi.png and difference$dpi.png" >&2
    exit 1
  fi
  rm -f "$shots/difference$dpi.png"
done
echo "resolution end-to-end: the window at 120, 144 and 192 dpi equals the one at 96"
