#!/usr/bin/env bash
# Measures, under a private Xvfb, what a 60 MB label costs the window: pasted
# from the X clipboard with Alt+P, and dropped as a file. Both are refused
# (no chart line holds such a field); the figures are the time from the key
# or the drop to the refusal's message box, and the window's peak resident
# memory (VmHWM) against its size before. A measurement, not a test.
#
# Usage: bench/huge_label.sh [BUILD_DIR [MEGABYTES]]   (default: build, 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
megabytes=${2:-60}
work=$(mktemp -d)
source "$root/tests/x_session.sh"
cleanup() { stop_x_session; rm -rf "$work"; }
trap cleanup EXIT

start_x_session "$work"
export XDG_CONFIG_HOME=$work/config
label_file=$work/label.csv
{ head -c "$((megabytes * 1000 * 1000))" /dev/zero | tr '\0' x; printf ',1\n'; } >"$label_file"

# start_window runs the program under timeout: the window is its child.
window_pid() { pgrep -P "$APP_PID" -x quillmark; }
peak_kib() { awk '/^VmHWM/ {print $2}' "/proc/$(window_pid)/status"; }
resident_kib() { awk '/^VmRSS/ {print $2}' "/proc/$(window_pid)/status"; }

# Prints the milliseconds from $1 (an $EPOCHREALTIME) until the message box
# shows, then closes it.
until_message_box() {
  local begin=$1 box end
  box=$(find_window '^Quillmark$' 120)
  end=$EPOCHREALTIME
  echo $(( (${end/./} - ${begin/./}) / 1000 ))
  xdotool windowfocus --sync "$box" key Return
}

report() {
  local what=$1 ms=$2 before=$3 peak=$4
  local input_kib=$((megabytes * 1000 * 1000 / 1024))
  awk -v what="$what" -v ms="$ms" -v before="$before" -v peak="$peak" \
    -v input="$input_kib" 'BEGIN {
      printf "%s: message after %d ms; resident %d MiB before, peak %d MiB: %.1fx the label above the start\n",
        what, ms, before / 1024, peak / 1024, (peak - before) / input }' 
}

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"
sleep 1
before=$(resident_kib)
timeout 120 xclip -selection clipboard -i "$label_file"
begin=$EPOCHREALTIME
xdotool key alt+p
ms=$(until_message_box "$begin")
report "paste of a ${megabytes} MB label" "$ms" "$before" "$(peak_kib)"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"
sleep 1
before=$(resident_kib)
begin=$EPOCHREALTIME
"$build/drag_source" "$WINDOW" 60 120 "$label_file" >/dev/null &
ms=$(until_message_box "$begin")
report "drop of a ${megabytes} MB label" "$ms" "$before" "$(peak_kib)"
