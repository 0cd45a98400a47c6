#!/usr/bin/env bash
# A stray paste undone, the way a user meets it: three rows typed into the
# grid of a fresh start, another table pasted by mistake with Alt+P, then
# Ctrl+Z in the grid. The chart Alt+O copies must be quillmark-chart's chart
# of the three typed rows again, and between the two that of the pasted one.
#
# Usage: undo_e2e_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
# No settings file anywhere: the window starts with a cleared table and the
# options quillmark-chart takes by default.
begin_window_test "$1"

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"

# The grid holds the focus at the label of row 1; Tab moves on cell by cell,
# from a value to the next row's label, and typing replaces the cell's text.
typed=$'Tokyo,12.5\nOsaka,7\nNagoya,-3\n'
while IFS=, read -r label value; do
  xdotool type --delay 20 -- "$label"
  xdotool key Tab
  xdotool type --delay 20 -- "$value"
  xdotool key Tab
done <<<"${typed%$'\n'}"
check_copied_chart "typed table" "$typed"

pasted=$'Kyoto,5\nSapporo,9\n'
put_on_clipboard "$pasted"
xdotool key alt+p
check_copied_chart "table pasted by mistake" "$pasted"

# A click on row 1's label gives the grid the focus with a fresh cell editor,
# which has no typing of its own to undo.
xdotool mousemove --window "$WINDOW" 84 96 click 1
sleep 0.3
xdotool key ctrl+z
check_copied_chart "table after Ctrl+Z" "$typed"

close_window "undo"
echo "undo end-to-end: Ctrl+Z in the grid brought back the typed rows and their chart"
