# Shared by the scripts that drive the real window under Xvfb: a private X
# server on a free display, a way to find the visible main window and the
# program's message boxes, and the chart it copies. Source it;
# start_x_session sets DISPLAY and XDG_RUNTIME_DIR, and the caller runs
# stop_x_session on its way out (an EXIT trap). A test of the window starts
# with begin_window_test, which does all of that.

# Starts Xvfb in the folder $1 (kept for its log) with a screen of $2 pixels
# (default 1024x768) and waits until it serves.
# -noreset: by default the server resets when its last client leaves, and a
# client connecting during that reset is turned away.
start_x_session() {
  local dir=$1 screen=${2:-1024x768}
  for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing: run scripts/install-deps" >&2; return 1; }
  done
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset \
    3>"$dir/display" 2>"$dir/xvfb.log" &
  X_SERVER_PID=$!
  local tries
  for ((tries = 0; tries < 100; ++tries)); do
    [[ -s $dir/display ]] && break
    sleep 0.1
  done
  [[ -s $dir/display ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
  export XDG_RUNTIME_DIR=$dir
}

# The start every window test shares: `build` is the build folder $1, `work`
# a new folder removed at the end with the X server, which starts now, and
# the programs of spreadsheet_session.sh when the test sources it; no
# settings file of the user's own (XDG_CONFIG_HOME) takes the place of one
# beside the program. The screen is $2 pixels (start_x_session's default).
begin_window_test() {
  build=$(cd "$1" && pwd)
  work=$(mktemp -d)
  trap end_window_test EXIT
  start_x_session "$work" "${2:-}"
  export XDG_CONFIG_HOME=$work/config
}

end_window_test() {
  if declare -F stop_clipboard_programs >/dev/null; then
    stop_clipboard_programs
  fi
  stop_x_session
  rm -rf "$work"
}

fail() {
  echo "$*" >&2
  exit 1
}

# Closes the focused main window with Alt+E and waits for the program, which
# must end with status 0; $1 names the step in a failure.
close_window() {
  xdotool key alt+e
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=
  if ((status != 0)); then
    echo "$1: quillmark ended with status $status" >&2
    exit 1
  fi
}

stop_x_session() {
  if [[ -n ${APP_PID:-} ]]; then kill "$APP_PID" 2>/dev/null || true; fi
  if [[ -n ${X_SERVER_PID:-} ]]; then kill "$X_SERVER_PID" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}

# Prints the id of the visible window whose title matches $1, waiting at most
# $2 seconds (default 20); fails when none shows up.
find_window() {
  local pattern=$1 seconds=${2:-20} id tries
  for ((tries = 0; tries < seconds * 20; ++tries)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | sed -n 1p || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  echo "no visible window named like '$pattern'" >&2
  return 1
}

# The program's message boxes are captioned with its name alone.
MESSAGE_BOX_TITLE='^Quillmark$'

message_box_shown() {
  xdotool search --onlyvisible --name "$MESSAGE_BOX_TITLE" >/dev/null 2>&1
}

# Waits for the program's message box and focuses it; $1 names the step in a
# failure.
focus_message_box() {
  local box
  box=$(find_window "$MESSAGE_BOX_TITLE" 10) || fail "$1: no message box appeared"
  xdotool windowfocus --sync "$box"
}

# Waits at most 5 seconds for the program's message box to go; $1 names the
# step in a failure.
wait_until_no_message_box() {
  local tries
  for ((tries = 0; tries < 50; ++tries)); do
    message_box_shown || return 0
    sleep 0.1
  done
  fail "$1: the message box stayed open"
}

# Watches for $1 seconds, and fails when a message box of the program shows
# up; $2 names the step in a failure.
expect_no_message_box() {
  local tries
  for ((tries = 0; tries < $1 * 10; ++tries)); do
    message_box_shown && fail "$2: a message box came back"
    sleep 0.1
  done
}

# The main window's title. CTest passes the version of the build as
# QUILLMARK_VERSION; run by hand, any version will do.
main_window_title() {
  local version='[0-9.]+'
  [[ -n ${QUILLMARK_VERSION:-} ]] && version=${QUILLMARK_VERSION//./\\.}
  echo "^Quillmark ver\\. $version\$"
}

# Starts a copy of the program $1 in the folder $2, so that the files it
# keeps beside itself are the session's own, and waits for its main window.
# Sets APP_PID and WINDOW.
start_window() {
  cp "$1" "$2/quillmark"
  (cd "$2" && exec timeout 120 ./quillmark) &
  APP_PID=$!
  WINDOW=$(find_window "$(main_window_title)")
}

# Clicks the main window at ($1, $2), pixels from its top-left corner, raised
# first above the windows of other programs, which would take the click.
click_window() {
  xdotool windowraise "$WINDOW"
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
}

# Puts $1 on the clipboard and waits until xclip, which serves it from a
# child it forks, does.
put_on_clipboard() {
  local text=$1 tries
  printf '%s' "$text" | timeout 5 xclip -selection clipboard -i
  for ((tries = 0; tries < 50; ++tries)); do
    [[ $(timeout 5 xclip -selection clipboard -o 2>/dev/null) == "${text%$'\n'}" ]] && return 0
    sleep 0.1
  done
  echo "xclip did not take the clipboard" >&2
  return 1
}

# Waits for the chart in the focused window and prints it as Alt+O copies
# it, and a line end. The chart comes 2 seconds after the last key released in
# the grid, which holds the focus, and every Alt+O starts that count again:
# the presses keep 3 seconds apart. Fails when no chart comes.
copy_rendered_chart() {
  local tries chart
  for ((tries = 0; tries < 10; ++tries)); do
    sleep 3
    xdotool key alt+o
    sleep 0.3
    chart=$(timeout 5 xclip -selection clipboard -o 2>/dev/null || true)
    if [[ -n $chart ]]; then
      printf '%s\n' "$chart"
      return 0
    fi
  done
  echo "no chart was copied" >&2
  return 1
}

# Copies the chart the focused window shows and compares it with
# quillmark-chart's chart of the table $2 drawn with the options after it; $1
# names the step in a failure. Uses the caller's $build and $work folders.
check_copied_chart() {
  local step=$1 table=$2
  shift 2
  printf '%s' "$table" | "$build/quillmark-chart" "$@" >"$work/expected"
  [[ -s $work/expected ]] || { echo "quillmark-chart gave no chart" >&2; exit 1; }
  copy_rendered_chart >"$work/copied"
  if ! diff -u "$work/expected" "$work/copied"; then
    echo "$step: the copied chart differs from quillmark-chart's" >&2
    exit 1
  fi
}
