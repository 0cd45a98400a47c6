#!/usr/bin/env bash
# Japanese typed into the window's grid through a real input method, the
# way nearly every label is typed: fcitx5 with Mozc under a private Xvfb,
# "toukyou" composed as kana in row 1's label, being edited, Space converts
# it, Enter
# commits it; Tab then moves to the value, "12" and Tab. The chart Alt+O
# copies must be quillmark-chart's chart of 東京,12: the cell kept exactly
# the committed text.
#
# Usage: input_method_e2e_test.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
source "$here/x_session.sh"
source "$here/input_method.sh"
begin_window_test "$1"
start_input_method "$work"
trap 'stop_input_method "$work"; end_window_test' EXIT

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"

# The grid holds the focus at the label of row 1; F2 opens its editor, which
# takes the input method's text. (A key typed on a cell that is not being
# edited opens the editor itself and skips the input method: "toukyou" typed
# straight away gives "t右京" or "toukyou".)
xdotool key F2
type_kana toukyou
convert_kana
commit_conversion
# The number is typed with Mozc off, as half-width digits.
xdotool key Tab F2
input_method_off
xdotool type --delay 20 -- 12
xdotool key Tab
check_copied_chart "label typed through the input method" $'東京,12\n'

close_window "input method"
echo "input method end-to-end: the label committed through Mozc is 東京 in the chart"
