#!/usr/bin/env bash
# Captures the text/html flavour of two real copies of a table into
# table/testdata/, where the HTML reader's tests read them: a LibreOffice Calc
# copy of calc_copy.fods (A1:B5) and a Chromium copy of the table in
# chromium_copy_table.html. Prints the flavours each program offered. Run it
# again to see what a newer Calc or Chromium puts on the clipboard; the tests
# then show what changed.
#
# Usage: tests/capture_clipboard_fixtures.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../table/testdata
work=$(mktemp -d)
source "$here/x_session.sh"
source "$here/spreadsheet_session.sh"
trap 'stop_clipboard_programs; stop_x_session; rm -rf "$work"' EXIT
start_x_session "$work"

# Captures the clipboard's HTML into $1 and lists the flavours on offer.
capture() {
  echo "== $(basename "$1"), offered:"
  timeout 5 xclip -selection clipboard -o -t TARGETS | sed 's/^/  /'
  clipboard_html >"$1"
}

start=$SECONDS
calc_copy "$data/calc_copy.fods" 5 "$work"
echo "Calc copied after $((SECONDS - start)) s"
capture "$data/calc_copy.html"
stop_clipboard_programs

start=$SECONDS
chromium_copy "$data/chromium_copy_table.html" "$work"
echo "Chromium copied after $((SECONDS - start)) s"
capture "$data/chromium_copy.html"
