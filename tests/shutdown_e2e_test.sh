#!/usr/bin/env bash
# A shutdown with no one there to answer keeps the table, in the real window
# under a private Xvfb. A table is pasted, then:
#  1. SIGTERM, SIGHUP and SIGINT, each sent to the program, close it as the
#     exit button does: the table is in the settings file beside the
#     program, nothing is asked, and the program ends with status 0.
#  2. With that file read-only, each signal ends the program all the same,
#     with status 1, the file as it was and the save's message on one line
#     of standard error. A signal while a message box is open ends the
#     program too, and saves.
#  3. Through an X session manager (tests/session_manager.cpp, speaking
#     XSMP as a desktop's does), a checkpoint saves the table and leaves the
#     program running, and a logout saves and ends it; with the file
#     read-only, the logout ends it all the same, with status 1, and the
#     failure is said on one line.
#
# Usage: shutdown_e2e_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
begin_window_test "$1"

table=$'Kyoto,5\nSapporo,9\n'
read_only_content=$'[Setting]\r\nFontSize=12\r\n'

# Starts a copy of the program in the new folder $1, its standard error in
# $1.err, and pastes the table into it; $2 names the step in a failure.
# Sets APP_PID and WINDOW.
start_and_paste() {
  local app=$1
  mkdir -p "$app"
  cp "$build/quillmark" "$app/quillmark"
  (cd "$app" && exec timeout 120 ./quillmark 2>"$app.err") &
  APP_PID=$!
  WINDOW=$(find_window "$(main_window_title)")
  xdotool windowfocus --sync "$WINDOW"
  put_on_clipboard "$table"
  xdotool key alt+p
  # The paste is done once the chart of the pasted rows can be copied.
  check_copied_chart "$2: paste" "$table"
}

# The program itself, which timeout runs as its child.
program_pid() { pgrep -P "$APP_PID" -x quillmark; }

# Waits at most 20 seconds for the program to end and sets END_STATUS to
# its status; fails when it does not end, saying whether a message box is
# open.
wait_for_end() {
  local tries
  for ((tries = 0; tries < 200; ++tries)); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$APP_PID" 2>/dev/null; then
    if message_box_shown; then fail "$1: the program asked instead of ending"; fi
    fail "$1: the program did not end"
  fi
  END_STATUS=0
  wait "$APP_PID" || END_STATUS=$?
  APP_PID=
}

expect_saved() {
  local file=$1/quillmark.INI
  [[ -f $file ]] || fail "$2: no settings file was saved"
  grep -a -q $'^1,0=Kyoto\r$' "$file" && grep -a -q $'^2,1=9\r$' "$file" ||
    fail "$2: the settings file does not hold the table"
}

# The file was left as it was, and standard error holds the save's message
# on exactly one line of the program's.
expect_failure_reported() {
  local app=$1
  [[ $(cat "$app/quillmark.INI") == "$(printf '%s' "$read_only_content")" ]] ||
    fail "$2: the read-only file changed"
  local lines
  lines=$(grep -c '^quillmark: ' "$app.err" || true)
  ((lines == 1)) || fail "$2: $lines lines of the program's on standard error: $(cat "$app.err")"
  grep -q -F "quillmark: $app/quillmark.INI に書き込めません" "$app.err" ||
    fail "$2: no write error on standard error: $(cat "$app.err")"
}

make_read_only_file() {
  mkdir -p "$1"
  printf '%s' "$read_only_content" >"$1/quillmark.INI"
  chmod 0444 "$1/quillmark.INI"
}

# 1 and 2: the signals.
for signal in TERM HUP INT; do
  app=$work/saved-$signal
  start_and_paste "$app" "SIG$signal"
  kill -s "$signal" "$(program_pid)"
  wait_for_end "SIG$signal"
  ((END_STATUS == 0)) ||
    fail "SIG$signal: the program ended with status $END_STATUS"
  expect_saved "$app" "SIG$signal"

  app=$work/read-only-$signal
  make_read_only_file "$app"
  start_and_paste "$app" "SIG$signal, read-only file"
  kill -s "$signal" "$(program_pid)"
  wait_for_end "SIG$signal, read-only file"
  ((END_STATUS == 1)) ||
    fail "SIG$signal, read-only file: the program ended with status $END_STATUS"
  expect_failure_reported "$app" "SIG$signal, read-only file"
  echo "SIG$signal: saved and ended; with a read-only file, ended and said why"
done

# A signal while a message box waits for an answer: the box goes with the
# window, and what the table holds is saved.
app=$work/box-open
mkdir -p "$app"
start_window "$build/quillmark" "$app"
xdotool windowfocus --sync "$WINDOW"
put_on_clipboard $'Kyoto,5\nSapporo\n'
xdotool key alt+p
focus_message_box "failed paste"
kill -s TERM "$(program_pid)"
wait_for_end "SIGTERM with a message box open"
((END_STATUS == 0)) ||
  fail "SIGTERM with a message box open: the program ended with status $END_STATUS"
grep -a -q $'^1,0=Kyoto\r$' "$app/quillmark.INI" ||
  fail "SIGTERM with a message box open: the table was not saved"
echo "SIGTERM with a message box open: saved and ended"

# 3. A logout through the session manager.
mkfifo "$work/session.in"
exec 7<>"$work/session.in"
"$build/session_manager" <"$work/session.in" >"$work/session.out" &
SESSION_PID=$!
stop_session_manager() {
  exec 7>&-
  kill "$SESSION_PID" 2>/dev/null || true
  end_window_test
}
trap stop_session_manager EXIT

# How many lines $1 the session manager has said.
session_lines() { grep -c -x "$1" "$work/session.out" || true; }

# Waits at most 20 seconds until the session manager has said the line $1
# $2 times; $3 names the step in a failure.
wait_for_session_lines() {
  local tries
  for ((tries = 0; tries < 200; ++tries)); do
    (($(session_lines "$1") >= $2)) && return 0
    sleep 0.1
  done
  fail "$3: the session manager never said '$1': $(cat "$work/session.out")"
}

for tries in {1..100}; do
  [[ -s $work/session.out ]] && break
  sleep 0.1
done
SESSION_MANAGER=$(sed -n 1p "$work/session.out")
export SESSION_MANAGER

# Runs the session manager's command $1 and waits for the program's
# answer; $2 names the step in a failure.
session_command() {
  local saved
  saved=$(session_lines 'saved 1')
  echo "$1" >&7
  wait_for_session_lines 'saved 1' $((saved + 1)) "$2"
}

# With the program in the folder $1 running, a checkpoint, then a logout;
# $2 is the status the program must end with, $3 the step's name. The
# checkpoint's save leaves the program running.
checkpoint_and_logout() {
  local app=$1 expected=$2 step=$3 registered closed
  registered=$(session_lines registered)
  closed=$(session_lines closed)
  start_and_paste "$app" "$step"
  wait_for_session_lines registered $((registered + 1)) "$step"
  session_command checkpoint "$step: checkpoint"
  kill -0 "$APP_PID" 2>/dev/null || fail "$step: the checkpoint ended the program"
  if ((expected == 0)); then expect_saved "$app" "$step: checkpoint"; fi
  session_command logout "$step: logout"
  wait_for_end "$step"
  ((END_STATUS == expected)) ||
    fail "$step: the program ended with status $END_STATUS"
  wait_for_session_lines closed $((closed + 1)) "$step"
}

app=$work/session-saved
checkpoint_and_logout "$app" 0 "session"
expect_saved "$app" "session"

app=$work/session-read-only
make_read_only_file "$app"
checkpoint_and_logout "$app" 1 "session, read-only file"
expect_failure_reported "$app" "session, read-only file"
echo "session: a checkpoint saved and a logout saved and ended; with a read-only file, the program ended all the same and said why once"
