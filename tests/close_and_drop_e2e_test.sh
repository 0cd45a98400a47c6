#!/usr/bin/env bash
# Two ways the real window could leave a user stuck, driven under a private
# Xvfb as a user meets them:
#  1. The settings file beside the program is a FIFO, so no save can ever
#     succeed. Alt+E asks whether to close without saving: Enter (No, the
#     default) keeps the window, "y" (Yes) ends the program with status 0,
#     and the FIFO is left as it was, with nothing beside it.
#  2. Files dropped on the grid from another program over the X drag and
#     drop protocol (tests/drag_source.cpp, which waits for the window to
#     finish with the drop as a file manager does): a file holding a NUL
#     byte is refused with a message that comes after the drop has
#     finished, so the source is free while the message is open, and the
#     chart stays as it was; a text file is then pasted and drawn.
#
# Usage: close_and_drop_e2e_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
# A drag source left waiting ends with the X server.
begin_window_test "$1"

# 1. A save that can never succeed.
app=$work/fifo-app
mkdir "$app"
mkfifo "$app/quillmark.INI"
start_window "$build/quillmark" "$app"
xdotool windowfocus --sync "$WINDOW"
xdotool key alt+e
focus_message_box "first close"
xdotool key Return
wait_until_no_message_box "No"
kill -0 "$APP_PID" 2>/dev/null || fail "No to the question ended the program"
xdotool windowfocus --sync "$WINDOW"
xdotool key alt+e
focus_message_box "second close"
xdotool key y
status=0
wait "$APP_PID" || status=$?
APP_PID=
((status == 0)) || fail "closing without saving ended with status $status"
[[ -p $app/quillmark.INI ]] || fail "the FIFO was replaced"
left=$(ls -A "$app" | sort | tr '\n' ' ')
[[ $left == "quillmark quillmark.INI " ]] || fail "files left beside the program: $left"
echo "close: a save that cannot succeed asked, No kept the window, Yes closed it"

# 2. Drops from a real drag source.
app=$work/drop-app
mkdir "$app"
start_window "$build/quillmark" "$app"
xdotool windowfocus --sync "$WINDOW"
table=$'Kyoto,5\nSapporo,9\n'
put_on_clipboard "$table"
xdotool key alt+p
check_copied_chart "pasted table" "$table"

# Drops the file $1 on the grid from a drag source that, as a file manager
# does, waits for the window to finish with the drop, and logs each step.
drop_file() {
  "$build/drag_source" "$WINDOW" 60 120 "$1" >"$work/drag.log" 2>&1 &
  DRAG_PID=$!
}

# Waits until the drag source has heard that the window finished with the
# drop, and checks that the window took it as a copy.
expect_drop_finished() {
  local tries
  # The drag source itself gives up after 10 s without a status and 60 s
  # without the end of the drop; a loaded machine may need much of that.
  for ((tries = 0; tries < 700; ++tries)); do
    grep -q 'finished\|failed' "$work/drag.log" && break
    sleep 0.1
  done
  grep -q 'finished: accepted copy' "$work/drag.log" ||
    fail "$1: the window did not finish the drop as a copy: $(cat "$work/drag.log")"
  wait "$DRAG_PID" 2>/dev/null || true
  DRAG_PID=
}

printf 'A,1\nB\0,2\n' >"$work/binary.csv"
drop_file "$work/binary.csv"
focus_message_box "drop of a file with a NUL byte"
# The message is open, and the drop has finished all the same.
expect_drop_finished "drop of a file with a NUL byte"
xdotool key Return
wait_until_no_message_box "refused drop"
xdotool windowfocus --sync "$WINDOW"
check_copied_chart "chart after the refused drop" "$table"

dropped=$'東京,3\n大阪,4.5\n'
printf '%s' "$dropped" >"$work/table.csv"
drop_file "$work/table.csv"
expect_drop_finished "drop of a text file"
xdotool windowfocus --sync "$WINDOW"
check_copied_chart "dropped table" "$dropped"
[[ -f $work/table.csv ]] || fail "the dropped file is gone"

close_window "drop"
echo "drop: a file with a NUL byte was refused after the drop had finished; a text file was pasted"
