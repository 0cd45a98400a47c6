#!/usr/bin/env bash
# What a new user meets first, on a small screen drawn at 192 dpi: a private
# Xvfb of 1280 x 800 pixels, Xft.dpi 192, no window manager. The real window
# is twice its 789 x 452 design there, larger than the screen.
#  1. It opens whole on the screen, smaller than its design, and tells a
#     window manager (WM_NORMAL_HINTS) that it may be made smaller than the
#     screen and never larger than its design; a resize then takes.
#  2. A copy (Alt+O) shows a tooltip that goes by itself within a few
#     seconds, the focus left on the main window.
#  3. F1 opens the about box and hands the help page beside the program to
#     the desktop's opener (here an xdg-open of the test's own that notes
#     what it was given).
#
# Usage: first_steps_e2e_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
readonly SCREEN_WIDTH=1280 SCREEN_HEIGHT=800
begin_window_test "$1" "${SCREEN_WIDTH}x$SCREEN_HEIGHT"

for tool in xrdb xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
echo 'Xft.dpi: 192' | xrdb -merge

mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

# The icon and the help page lie beside the program, as the package puts
# them.
cp "$build/Help.htm" "$build/Quillmark.ico" "$work/"
printf '%s\r\n' '[Table]' '1,0=東京' '1,1=12' '2,0=大阪' '2,1=-7' |
  iconv -f UTF-8 -t CP932 >"$work/quillmark.INI"
start_window "$build/quillmark" "$work"

# Prints the geometry of the window $1 as "left top width height".
geometry_of() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# 1. Whole on the screen, and free to be made smaller.
read -r left top width height < <(geometry_of "$WINDOW")
((left >= 0 && top >= 0 && left + width <= SCREEN_WIDTH &&
  top + height <= SCREEN_HEIGHT)) ||
  fail "the window at $left, $top, $width x $height is not whole on the ${SCREEN_WIDTH} x $SCREEN_HEIGHT screen"
hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
least=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
most=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
read -r least_width least_height <<<"$least"
((least_width < SCREEN_WIDTH && least_height < SCREEN_HEIGHT)) ||
  fail "the window cannot be made smaller than $least_width x $least_height"
[[ $most == '1578 904' ]] || fail "the window's largest size is $most, not its design's 1578 x 904"
xdotool windowsize "$WINDOW" 900 500
for ((tries = 0; tries < 50; ++tries)); do
  read -r _ _ width height < <(geometry_of "$WINDOW")
  [[ "$width $height" == '900 500' ]] && break
  sleep 0.1
done
[[ "$width $height" == '900 500' ]] || fail "made 900 x 500, the window is $width x $height"

# 2. The copy's confirmation: a tooltip of the program, gone by itself.
tooltips() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^quillmark$' 2>/dev/null || true); do
    if [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_TOOLTIP* ]]; then
      echo "$id"
    fi
  done
}
xdotool windowfocus --sync "$WINDOW"
copy_rendered_chart >"$work/copied"
[[ $(<"$work/copied") == *東京* ]] || fail "the window on the small screen copied no chart"
for ((tries = 0; tries < 100 && $(tooltips | wc -l) > 0; ++tries)); do sleep 0.1; done
xdotool key alt+o
for ((tries = 0; tries < 20 && $(tooltips | wc -l) == 0; ++tries)); do sleep 0.1; done
(($(tooltips | wc -l) > 0)) || fail "the copy showed no confirmation"
[[ $(xdotool getwindowfocus) == "$WINDOW" ]] || fail "the copy's confirmation took the focus"
for ((tries = 0; tries < 80 && $(tooltips | wc -l) > 0; ++tries)); do sleep 0.1; done
(($(tooltips | wc -l) == 0)) || fail "the copy's confirmation stayed more than 8 seconds"

# 3. F1: the about box, and the help page to the desktop's opener.
xdotool key F1
box=$(find_window '^バージョン情報$' 10) || fail "F1 opened no about box"
for ((tries = 0; tries < 50; ++tries)); do
  [[ -s $work/opened ]] && break
  sleep 0.1
done
[[ $(<"$work/opened") == "file://$work/Help.htm" ]] ||
  fail "F1 opened '$(cat "$work/opened" 2>/dev/null)', not the help page beside the program"
xdotool windowfocus --sync "$box"
xdotool key Escape
xdotool windowfocus --sync "$WINDOW"
close_window "the end"
echo "first steps end-to-end: on a small screen at 192 dpi the window fits and shrinks, a copy confirms itself, F1 opens the help"
