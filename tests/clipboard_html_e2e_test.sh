#!/usr/bin/env bash
# Real copies of a table from LibreOffice Calc and from a page in Chromium,
# taken from the clipboard as text/html and read as the paste reads them:
# the cells must come out exactly, a label's space, comma and quotes kept.
# The committed captures in table/testdata/ pin one version of each program;
# this test finds out when the installed one copies differently.
#
# Usage: clipboard_html_e2e_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/x_session.sh"
source "$here/spreadsheet_session.sh"
trap 'stop_clipboard_programs; stop_x_session; rm -rf "$work"' EXIT
start_x_session "$work"

# Compares the cells of the clipboard's table with the file $2; $1 names the
# copy in a failure.
check_cells() {
  clipboard_html | "$build/html_cells" >"$work/cells"
  if ! diff -u "$2" "$work/cells"; then
    echo "$1: the clipboard's table reads differently" >&2
    exit 1
  fi
}

cat >"$work/sheet.csv" <<'CSV'
New York,5
"Smith, ""Jr""",12.5
東京,-3.75
CSV
printf 'New York\t5\nSmith, "Jr"\t12.5\n東京\t-3.75\n' >"$work/expected"
calc_copy "$work/sheet.csv" 3 "$work"
check_cells "LibreOffice Calc" "$work/expected"
stop_clipboard_programs

cat >"$work/table.html" <<'HTML'
<table><tr><td>New York</td><td>1,234</td></tr>
<tr><td>大阪&nbsp;&amp;&nbsp;京都</td><td>-12.5</td></tr></table>
HTML
printf 'New York\t1,234\n大阪 & 京都\t-12.5\n' >"$work/expected"
chromium_copy "$work/table.html" "$work"
check_cells "Chromium" "$work/expected"
