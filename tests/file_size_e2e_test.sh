#!/usr/bin/env bash
# The real window run under a file-size limit (ulimit -f) smaller than the
# settings file its close writes: the close's save must fail and say so
# while the program goes on, never killed by SIGXFSZ, and the settings file
# must stay as it was, with no temporary left beside it; Yes to closing
# without saving then ends the program with status 0.
#
# Usage: file_size_e2e_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
begin_window_test "$1"
settings=$work/quillmark.INI

# Three labels of 1000 characters: the save writes more than 3 KiB.
long=$(printf 'L%.0s' {1..1000})
printf '%s\r\n' '[Table]' "1,0=$long" '1,1=1' "2,0=$long" '2,1=2' \
  "3,0=$long" '3,1=3' >"$settings"
cp "$settings" "$work/before.INI"

# The limit, in bash's blocks of 1 KiB, holds for the program alone.
cp "$build/quillmark" "$work/quillmark"
(cd "$work" && ulimit -f 2 && exec timeout 120 ./quillmark) &
APP_PID=$!
WINDOW=$(find_window "$(main_window_title)")
xdotool windowfocus --sync "$WINDOW"
xdotool key alt+e

# Whether process $1 runs: it exists and is no zombie waiting to be reaped.
running() {
  local pid comm state
  read -r pid comm state _ 2>/dev/null <"/proc/$1/stat" && [[ $state != Z ]]
}

# The failed save asks, in a window of its own beside the main one, whether
# to close without saving, unless the signal ended the program first.
shown=
for ((tries = 0; tries < 200; ++tries)); do
  if ! running "$APP_PID"; then
    status=0
    wait "$APP_PID" || status=$?
    APP_PID=
    echo "the close under the file-size limit ended quillmark (status $status)" >&2
    exit 1
  fi
  shown=$(xdotool search --onlyvisible --name "$MESSAGE_BOX_TITLE" 2>/dev/null | sed -n 1p || true)
  [[ -n $shown ]] && break
  sleep 0.1
done
[[ -n $shown ]] || { echo "the failed save showed nothing" >&2; exit 1; }

if ! cmp -s "$settings" "$work/before.INI"; then
  echo "the failed save changed the settings file" >&2
  exit 1
fi
leftovers=$(find "$work" -maxdepth 1 -name 'quillmark.INI.*')
if [[ -n $leftovers ]]; then
  echo "the failed save left files behind: $leftovers" >&2
  exit 1
fi
# Yes, close without saving: the way out, with status 0.
xdotool windowfocus --sync "$shown" key y
status=0
wait "$APP_PID" || status=$?
APP_PID=
((status == 0)) || { echo "closing without saving ended with status $status" >&2; exit 1; }
cmp -s "$settings" "$work/before.INI" ||
  { echo "closing without saving changed the settings file" >&2; exit 1; }
echo "file-size limit: the save failed and said so, the program went on, the file stayed whole, and Yes closed it"
