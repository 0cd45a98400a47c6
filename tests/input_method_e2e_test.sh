#!/usr/bin/env bash
# Japanese typed into the window's grid through a real input method, the
# way nearly every label is typed: fcitx5 with Mozc under a private Xvfb.
# Row 1's value is typed first, and its chart (no row yet, the legend) is
# drawn. Then "toukyou" goes straight into row 1's label, the current cell,
# from its first key: Mozc composes it as kana, Space converts it, Down and
# Up step through the candidates and back, and Enter commits it. No key of
# the grid's own is pressed after that: the chart Alt+O copies 2 seconds
# later must be quillmark-chart's chart of 東京,12, so the cell kept
# exactly the committed text, in the row it was typed in, and the commit
# started a fresh count as a key does.
#
# Usage: input_method_e2e_test.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
source "$here/x_session.sh"
source "$here/input_method.sh"
begin_window_test "$1"
start_input_method "$work"
trap 'stop_input_method "$work"; end_window_test' EXIT

# Waits at most 10 seconds for ink in the chart pane (`Editor`, at left 280,
# top 72 of the window at 96 dpi, inside its frame and scroll bars): a chart
# was drawn.
wait_for_chart_drawn() {
  local tries
  for ((tries = 0; tries < 50; ++tries)); do
    [[ $(import -window "$WINDOW" -crop 420x280+290+80 +repage -colorspace gray \
      -format '%[fx:minima<0.5]' info:) == 1 ]] && return 0
    sleep 0.2
  done
  fail "no chart was drawn in the pane"
}

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"

# The value, as half-width digits with Mozc off; the label cell again.
xdotool key Tab
input_method_off
xdotool type --delay 20 -- 12
xdotool key shift+Tab
input_method_on
wait_for_chart_drawn

type_kana toukyou
convert_kana
xdotool key Down Up
commit_conversion
check_copied_chart "label typed through the input method" $'東京,12\n'

close_window "input method"
echo "input method end-to-end: the label committed through Mozc is 東京 in the chart"
