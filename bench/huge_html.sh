#!/usr/bin/env bash
# What the HTML flavour of a huge paste costs in memory, against its size:
# the window's, pasted from the X clipboard with Alt+P under a private Xvfb,
# and the page's core's, pasted into the page's module under node
# (bench/web_paste_memory.mjs). Target: at most 5 times the HTML's size,
# each; the script fails above it.
#
# Four tables of that size, each refused at its end or at its second row, so
# the window's message box marks the paste's end and the reader has read the
# whole table: rows without cells (<tr> over and over), rows of one empty
# cell, one row of empty cells, and a spreadsheet's rows of text. The
# window's figure is its peak resident memory (VmHWM) above its size before
# the paste; the core's is the growth of the module's memory, which never
# shrinks, so it is its peak.
#
# Usage: bench/huge_html.sh [BUILD_DIR [WEB_BUILD_DIR [MEGABYTES]]]
#        (defaults: build, build/web when it holds the module, 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
web=${2:-$root/build/web}
megabytes=${3:-60}
limit=5
work=$(mktemp -d)
source "$root/tests/x_session.sh"
cleanup() { stop_x_session; rm -rf "$work"; }
trap cleanup EXIT

bytes=$((megabytes * 1000 * 1000))

# Writes $bytes of HTML to $work/$1.html: the start $2, then $3 repeated
# until the size is reached, then the end $4.
make_html() {
  local name=$1 start=$2 unit=$3 end=$4
  local count=$(((bytes - ${#start} - ${#end}) / ${#unit}))
  awk -v start="$start" -v unit="$unit" -v count="$count" -v end="$end" '
    BEGIN {
      printf "%s", start
      for (i = 0; i < 1000; ++i) block = block unit
      for (i = 0; i < int(count / 1000); ++i) printf "%s", block
      for (i = 0; i < count % 1000; ++i) printf "%s", unit
      printf "%s", end
    }' >"$work/$name.html"
}

make_html rows '<table><tr><td>A<td>1' '<tr>' ''
make_html empty-cells '<table><tr><td>A<td>1' '<tr><td>' ''
make_html one-row '<table><tr>' '<td>' ''
make_html spreadsheet '<table>' '<tr><td>Label</td><td>1234</td></tr>' '<tr>'
shapes=(rows empty-cells one-row spreadsheet)

worst=0
# Records the multiple $2 of the shape $1 for the window or the core ($3).
record() {
  echo "$3, $1: $2x the HTML's size"
  worst=$(awk -v a="$worst" -v b="$2" 'BEGIN { print (b > a ? b : a) }')
}

start_x_session "$work"
export XDG_CONFIG_HOME=$work/config
window_pid() { pgrep -P "$APP_PID" -x quillmark; }
status_kib() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$(window_pid)/status"; }

for shape in "${shapes[@]}"; do
  mkdir -p "$work/app-$shape"
  start_window "$build/quillmark" "$work/app-$shape"
  xdotool windowfocus --sync "$WINDOW"
  sleep 1
  before=$(status_kib VmRSS)
  timeout 120 xclip -selection clipboard -t text/html -i "$work/$shape.html"
  xdotool key alt+p
  box=$(find_window "$MESSAGE_BOX_TITLE" 300)
  peak=$(status_kib VmHWM)
  record "$shape" "$(awk -v p="$peak" -v b="$before" -v n="$bytes" \
    'BEGIN { printf "%.2f", (p - b) * 1024 / n }')" window
  xdotool windowfocus --sync "$box" key Return
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
done

if [[ -f $web/quillmark-core.wasm ]]; then
  for shape in "${shapes[@]}"; do
    record "$shape" "$(node "$root/bench/web_paste_memory.mjs" "$web" \
      "$work/$shape.html")" "page's core"
  done
else
  echo "no WebAssembly build in $web: make web measures the page's core too"
fi

echo "worst: ${worst}x, target at most ${limit}x"
awk -v w="$worst" -v l="$limit" 'BEGIN { exit !(w <= l) }'
