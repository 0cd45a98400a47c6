# Real programs at the other end of the clipboard, for the end-to-end tests:
# LibreOffice Calc or Chromium, started on the session's Xvfb
# (tests/x_session.sh), selects a table and copies it with Ctrl+C, and goes
# on owning the clipboard as after a user's copy, so that a paste asks it for
# its flavours; or Chromium shows a page that a copy is pasted into. Source
# it after x_session.sh, call start_x_session first, and
# stop_clipboard_programs on the way out (an EXIT trap; begin_window_test's
# does).
#
# Each program runs in a process group of its own, since soffice and Chromium
# fork the processes that own the window; stop_clipboard_programs ends those
# groups and nothing else.

CLIPBOARD_PROGRAM_GROUPS=()

# Runs "$@" in the background as the leader of a new process group,
# remembered for stop_clipboard_programs.
start_clipboard_program() {
  setsid "$@" &
  CLIPBOARD_PROGRAM_GROUPS+=("$!")
}

stop_clipboard_programs() {
  local group
  for group in "${CLIPBOARD_PROGRAM_GROUPS[@]}"; do
    kill -TERM -- "-$group" 2>/dev/null || true
  done
  sleep 0.3
  for group in "${CLIPBOARD_PROGRAM_GROUPS[@]}"; do
    kill -KILL -- "-$group" 2>/dev/null || true
  done
  CLIPBOARD_PROGRAM_GROUPS=()
}

# Waits until the clipboard offers text/html, at most $1 seconds (default
# 10); fails when it does not.
wait_for_clipboard_html() {
  local seconds=${1:-10} tries
  for ((tries = 0; tries < seconds * 10; ++tries)); do
    targets=$(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
    if grep -qx 'text/html' <<<"$targets"; then
      return 0
    fi
    sleep 0.1
  done
  echo "the clipboard offers no text/html" >&2
  return 1
}

# Prints the clipboard's text/html flavour as it was offered.
clipboard_html() {
  timeout 5 xclip -selection clipboard -o -t text/html
}

# Opens a copy of the spreadsheet $1 in LibreOffice Calc with a fresh profile
# in the folder $3, selects A1:B$2 and copies it. A .csv file is read as UTF-8
# with commas and double quotes, numbers in the English (USA) way; any other
# file as Calc opens it. Takes 3 to 5 seconds; fails when Calc shows no
# window within 60 seconds or the copy offers no HTML.
calc_copy() {
  local rows=$2 dir=$3 window
  command -v soffice >/dev/null ||
    { echo "soffice is missing: run scripts/install-deps" >&2; return 1; }
  # Calc keeps a lock file beside the sheet it opens, which a stopped Calc
  # leaves behind: beside the copy, not in the source tree.
  local file
  file=$dir/calc-sheet/$(basename "$1")
  mkdir -p "$dir/calc-sheet"
  cp "$1" "$file"
  local filter=()
  # Separator, text quote, character set (76: UTF-8), first line, column
  # types, language (1033: English, USA).
  [[ $file == *.csv ]] && filter=(--infilter="CSV:44,34,76,1,,1033")
  start_clipboard_program soffice --calc --norestore --nologo \
    -env:UserInstallation="file://$dir/calc-profile" "${filter[@]}" \
    "$file" >"$dir/calc.log" 2>&1
  window=$(find_window "$(basename "$file") - LibreOffice Calc" 60) || return 1
  # With no window manager the focus goes where xdotool puts it.
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+Home shift+Right
  if ((rows > 1)); then
    xdotool key --repeat "$((rows - 1))" shift+Down
  fi
  xdotool key ctrl+c
  wait_for_clipboard_html 10
}

# Starts Chromium, as a user's browser (not headless: it reads and owns the
# X clipboard), on the local page $1 with a fresh profile in the folder $2.
start_chromium() {
  local page=$1 dir=$2
  command -v chromium >/dev/null ||
    { echo "chromium is missing: run scripts/install-deps" >&2; return 1; }
  local sandbox=()
  (($(id -u) == 0)) && sandbox=(--no-sandbox)
  start_clipboard_program chromium "${sandbox[@]}" --no-first-run \
    --disable-gpu --disable-background-networking --disable-component-update \
    --disable-sync --user-data-dir="$dir/chromium-profile" \
    --window-size=1000,700 "file://$page" >"$dir/chromium.log" 2>&1
}

# Opens a page made of the table markup in the file $1 (UTF-8) in Chromium
# with a fresh profile in the folder $2, selects the page's first table, as a
# user's drag across it would, and copies it. Takes 2 to 4 seconds; fails
# when Chromium shows no window within 60 seconds or the copy offers no HTML.
chromium_copy() {
  local markup=$1 dir=$2 window
  {
    printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8">'
    printf '<title>table to copy</title></head><body>\n'
    cat "$markup"
    printf '\n<script>\nconst range = document.createRange();\n'
    printf 'range.selectNode(document.querySelector("table"));\n'
    printf 'getSelection().removeAllRanges();\ngetSelection().addRange(range);\n'
    printf '</script>\n</body></html>\n'
  } >"$dir/copy-page.html"
  start_chromium "$dir/copy-page.html" "$dir"
  window=$(find_window '^table to copy' 60) || return 1
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+c
  wait_for_clipboard_html 10
}
