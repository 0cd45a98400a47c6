#!/usr/bin/env bash
# The desktop program's half of the settings file test: a portable copy of
# the program in FOLDER, beside the quillmark.INI found there, under a
# private Xvfb. The window loads that file and draws its chart; Alt+O copies
# it, and the clipboard's text/plain and text/html are kept in FOLDER as
# copied.txt and copied.html. Then the table TABLE (text, one row a line) is
# pasted with Alt+P and Alt+E closes the window, which writes quillmark.INI
# anew.
#
# Usage: desktop_settings.sh BUILD_DIR FOLDER TABLE
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/x_session.sh"
begin_window_test "$1"
folder=$(cd "$2" && pwd)
table=$3

start_window "$build/quillmark" "$folder"
xdotool windowfocus --sync "$WINDOW"
# The loaded table is drawn at the timer's first expiry, 2 seconds after the
# window was made; Alt+O copies the pane.
sleep 3
xdotool key alt+o
for ((tries = 0; tries < 50; ++tries)); do
  targets=$(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
  grep -qx 'text/html' <<<"$targets" && break
  sleep 0.1
done
timeout 5 xclip -selection clipboard -o -t UTF8_STRING >"$folder/copied.txt"
timeout 5 xclip -selection clipboard -o -t text/html >"$folder/copied.html"
[[ -s $folder/copied.txt ]] || fail "the window copied no chart"

put_on_clipboard "$table"
xdotool windowfocus --sync "$WINDOW"
xdotool key alt+p
sleep 0.5
close_window "the close after the paste"
