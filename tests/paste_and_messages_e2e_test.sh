#!/usr/bin/env bash
# The pastes and the message boxes of the real window, driven under a
# private Xvfb as a user meets them. Each chart Alt+O copies must be
# quillmark-chart's chart of the table the user sees, written as CSV: so it
# holds no tab, and a label keeps its space.
#  1. Real copies of a table, pasted with Alt+P: LibreOffice Calc's copy of
#     table/testdata/calc_copy.fods (a label with a space, one with a comma
#     and quotes, Japanese labels, numbers shown with digit grouping such as
#     1,234) and a copy of a table on a page in Chromium (a no-break space, a
#     line break and inline tags in cells). Each cell stays a cell, and a
#     grouped number is the number. A Calc block with an empty row pastes
#     the row as an empty data row and draws the rows after it.
#  2. Ctrl+V of tab-separated cells in the label cell of row 2 fills the
#     cells from there, the rows before and after kept; Ctrl+Z in the grid
#     undoes the whole block in one step.
#  3. A value typed as "abc": the render's error box comes; Enter closes it,
#     and it does not come back in the 5 seconds after; a number typed then
#     is drawn.
#  4. A text with a character that has no code page 932 form, pasted with
#     Alt+P: a notice box comes, and Enter closes it; the chart holds "?" in
#     its place, as quillmark-chart's does.
#  5. A clipboard that holds an image and no text, pasted with Alt+P: a
#     notice box comes, Enter closes it, and the table and its chart stay.
#
# Usage: paste_and_messages_e2e_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
source "$here/spreadsheet_session.sh"
begin_window_test "$1"

# Centres of cells in the grid, in the window's pixels: the label and the
# value of row 1, the label of row 2.
label_row1=(84 96)
value_row1=(200 96)
label_row2=(84 111)

# Focuses the main window and pastes with Alt+P.
paste_with_alt_p() {
  xdotool windowfocus --sync "$WINDOW"
  xdotool key alt+p
}

start_window "$build/quillmark" "$work"

# 1. Real copies of a table.
calc_copy "$here/../table/testdata/calc_copy.fods" 5 "$work"
paste_with_alt_p
sheet_table=$(
  cat <<'CSV'
"New York",5
"Smith, ""Jr"" & Co",12.5
東京,1234
大阪,-3.75
名古屋,-12345.5
CSV
)
check_copied_chart "Calc's copy" "$sheet_table"
stop_clipboard_programs

# A block with an empty row: the row is an empty data row (an empty label
# and the value 0, as the clear leaves it), and the rows after it are pasted
# and drawn, as Ctrl+V in a cell takes them; no message.
printf '東京,12\n,\n大阪,-7\n' >"$work/empty_row.csv"
calc_copy "$work/empty_row.csv" 3 "$work"
paste_with_alt_p
expect_no_message_box 1 "Calc's copy with an empty row"
check_copied_chart "Calc's copy with an empty row" $'東京,12\n,0\n大阪,-7\n'
stop_clipboard_programs

cat >"$work/table.html" <<'HTML'
<table><tr><td>New&nbsp;York</td><td>1,234</td></tr>
<tr><td>東京<br>本社</td><td>-3.75</td></tr>
<tr><td><b>大阪</b> <i>支店</i></td><td>42</td></tr>
<tr><td>仙台</td><td>7</td></tr></table>
HTML
page_table=$'"New York",1234\n"東京 本社",-3.75\n"大阪 支店",42\n仙台,7\n'
chromium_copy "$work/table.html" "$work"
paste_with_alt_p
check_copied_chart "Chromium's copy" "$page_table"
stop_clipboard_programs

# 2. A block of cells pasted into the grid, then undone.
put_on_clipboard $'札幌\t9\n福岡\t3.5'
click_window "${label_row2[@]}"
xdotool key ctrl+v
check_copied_chart "cells pasted from row 2" \
  $'"New York",1234\n札幌,9\n福岡,3.5\n仙台,7\n'
# A click gives the grid the focus with a fresh cell editor, which has no
# typing of its own to undo.
click_window "${label_row1[@]}"
xdotool key ctrl+z
check_copied_chart "Ctrl+Z after the cells' paste" "$page_table"

# 3. The render's error, met once.
click_window "${value_row1[@]}"
xdotool type --delay 20 abc
focus_message_box "value abc"
xdotool key Return
wait_until_no_message_box "the render's error"
expect_no_message_box 5 "after the render's error"
# The click puts the caret into the cell's text.
click_window "${value_row1[@]}"
xdotool key ctrl+a
xdotool type --delay 20 8
check_copied_chart "value typed after the error" \
  $'"New York",8\n"東京 本社",-3.75\n"大阪 支店",42\n仙台,7\n'

# 4. A character the chart cannot hold.
table=$'𠮷野家,3\n松屋,5\n'
put_on_clipboard "$table"
paste_with_alt_p
focus_message_box "paste of 𠮷"
xdotool key Return
wait_until_no_message_box "the notice of 𠮷"
xdotool windowfocus --sync "$WINDOW"
check_copied_chart "chart of a replaced character" "$table"

# 5. No text to paste.
printf '\x89PNG\r\n\x1a\n' | timeout 5 xclip -selection clipboard -t image/png -i
for ((tries = 0; tries < 50; ++tries)); do
  [[ $(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null) == *image/png* ]] && break
  sleep 0.1
done
paste_with_alt_p
focus_message_box "paste of an image alone"
xdotool key Return
wait_until_no_message_box "the notice of a paste without text"
xdotool windowfocus --sync "$WINDOW"
check_copied_chart "chart after a paste without text" "$table"

xdotool windowfocus --sync "$WINDOW"
close_window "paste and messages"
echo "paste and messages: copies and a block pasted cell by cell, the block undone, one error box, a notice of the replaced character, a paste without text that keeps the table"
