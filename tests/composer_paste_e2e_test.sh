#!/usr/bin/env bash
# The copy where it is read: a rich-text mail composer in Chromium, whose
# own font is proportional, and a plain text field, on a page under the
# window's Xvfb. The real window draws a chart and Alt+O copies it. Ctrl+V
# in the composer must show the chart's text with every line exactly as wide
# as its columns (its code page 932 bytes) times one half-width character of
# the font the line is set in, and no "&nbsp"; Ctrl+V in the text field must
# give the plain text exactly. The charts: Japanese labels, negative values
# and markup characters in a label, first as they are and then with
# "HTML形式でクリップボード出力" ticked. Last, the plain text alone on the
# clipboard, as a copy without HTML offers it: in the composer its lines
# must measure wrong, so the measure is known to see the fault it guards
# against.
#
# Usage: composer_paste_e2e_test.sh BUILD_DIR [SCREENSHOT.png]
#   SCREENSHOT: the screen with the first chart pasted in the composer is
#   saved there, for a person to look at.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
source "$here/spreadsheet_session.sh"
begin_window_test "$1"
screenshot=${2:-}

# The composer's proportional font, and the fixed-pitch one of the copy's
# list that this machine has: without either, the measure proves nothing.
for font in 'Liberation Sans' IPAGothic; do
  [[ -n $(fc-list "$font" family) ]] ||
    fail "the font $font is missing: run scripts/install-deps"
done

table=$'東京,12\n大阪,-7\n"R&D <b>",3.5\nNagoya,-2\n'
# The chart as drawn, and the plain text the copy gives with and without
# HTML-safe spaces: no line break after the last line.
printf '%s' "$table" | "$build/quillmark-chart" >"$work/chart"
printf '%s' "$(cat "$work/chart")" >"$work/plain"
printf '%s' "$(printf '%s' "$table" | "$build/quillmark-chart" --html)" \
  >"$work/html-safe"

# One case of the page: the chart the composer must show, each line with the
# columns it takes, and the plain text the text field must receive.
page_case() {
  local plain=$1 columns
  columns=$(iconv -f UTF-8 -t CP932 <"$work/chart" |
    LC_ALL=C awk '{ printf "%s%d", (NR > 1 ? " " : ""), length($0) }')
  printf '<script type="text/plain" class="chart" data-columns="%s">' "$columns"
  cat "$work/chart"
  printf '</script>\n<script type="text/plain" class="plain">'
  cat "$plain"
  printf '</script>\n'
}

# The page reports in its title: "composer N: " and "aligned", or what is
# wrong, after a paste into the composer, which then hands the focus to the
# text field; "text field N: " and "equal", or where the text differs, after
# a paste there, which empties both and goes on to case N + 1.
{
  cat <<'EOF'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>composer: waiting</title><style>
#composer { font-family: "Liberation Sans"; font-size: 14px; width: 900px;
            min-height: 280px; border: 1px solid gray; padding: 4px }
#field { width: 900px; height: 200px; margin-top: 8px }
</style></head><body>
<div id="composer" contenteditable="true"></div>
<textarea id="field"></textarea>
EOF
  page_case "$work/plain"
  page_case "$work/html-safe"
  page_case "$work/plain"
  printf '<script>\n'
  cat "$here/composer_lines.js"
  printf '</script>\n'
  cat <<'EOF'
<script>
const charts = document.querySelectorAll('script.chart');
const plains = document.querySelectorAll('script.plain');
const composer = document.getElementById('composer');
const field = document.getElementById('field');
let index = 0;


function composerReport(chart) {
  const columns = chart.dataset.columns.split(' ').map(Number);
  const drawn = chart.textContent.split('\n').slice(0, -1)
      .map((text, i) => ({text, columns: columns[i]}))
      .filter(line => line.columns > 0);
  const lines = screenLines(composer);
  if (composer.textContent.includes('&nbsp')) return 'shows "&nbsp"';
  if (lines.length !== drawn.length) {
    return `${lines.length} lines on the screen, ${drawn.length} drawn`;
  }
  for (let i = 0; i < lines.length; ++i) {
    if (lines[i].text !== drawn[i].text) {
      return `line ${i + 1} reads ${JSON.stringify(lines[i].text)}`;
    }
  }
  const misfits = [];
  lines.forEach((line, i) => {
    const taken = (line.right - line.left) / halfWidth(line.element);
    if (Math.abs(taken - drawn[i].columns) > 0.05) {
      misfits.push(`line ${i + 1} takes ${taken.toFixed(2)} of ` +
                   `${drawn[i].columns} columns`);
    }
  });
  return misfits.length ? 'misaligned: ' + misfits.join('; ') : 'aligned';
}

function fieldReport(expected) {
  const value = field.value;
  if (value === expected) return 'equal';
  let same = 0;
  while (same < value.length && value[same] === expected[same]) ++same;
  return `differs at character ${same}: ` +
         `${JSON.stringify(value.slice(same, same + 20))} for ` +
         `${JSON.stringify(expected.slice(same, same + 20))}`;
}

composer.addEventListener('input', event => {
  if (event.inputType !== 'insertFromPaste') return;
  document.title = `composer ${index}: ${composerReport(charts[index])}`;
  field.focus();
});
field.addEventListener('input', () => {
  document.title = `text field ${index}: ${fieldReport(plains[index].textContent)}`;
  ++index;
  composer.replaceChildren();
  field.value = '';
  composer.focus();
});
composer.focus();
document.title = 'composer: ready';
</script>
</body></html>
EOF
} >"$work/composer.html"

# Waits at most 10 seconds for the page's title to start with $1 and prints
# the rest.
page_report() {
  local prefix=$1 tries title=
  for ((tries = 0; tries < 100; ++tries)); do
    title=$(xdotool getwindowname "$BROWSER" 2>/dev/null || true)
    title=${title% - Chromium}
    if [[ $title == "$prefix"* ]]; then
      printf '%s\n' "${title#"$prefix"}"
      return 0
    fi
    sleep 0.1
  done
  fail "the page reported no '$prefix'; its title: '$title'"
}

# Pastes the clipboard into the composer and into the text field of the
# page's case $1, and prints the composer's report; the text field must
# receive the plain text.
paste_in_page() {
  local index=$1 composer field
  xdotool windowfocus --sync "$BROWSER"
  xdotool key ctrl+v
  composer=$(page_report "composer $index: ")
  if [[ -n $screenshot && $index == 0 ]]; then
    xdotool windowraise "$BROWSER"
    import -window root "$screenshot"
  fi
  xdotool key ctrl+v
  field=$(page_report "text field $index: ")
  [[ $field == equal ]] || fail "case $index: the text field's text $field"
  printf '%s\n' "$composer"
}

# Expects the composer's report $2 of case $1 to be "aligned".
expect_aligned() {
  [[ $2 == aligned ]] || fail "$1: the chart pasted in the composer: $2"
}

start_chromium "$work/composer.html" "$work"
BROWSER=$(find_window '^composer' 60)
page_report "composer: ready" >/dev/null

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"
put_on_clipboard "$table"
xdotool key alt+p
check_copied_chart "chart as drawn" "$table"
report=$(paste_in_page 0)
expect_aligned "chart as drawn" "$report"

# The HTML choice's check box, clicked as a user does.
click_window 570 48
check_copied_chart "chart with HTML-safe spaces" "$table" --html
report=$(paste_in_page 1)
expect_aligned "chart with HTML-safe spaces" "$report"
xdotool windowfocus --sync "$WINDOW"
close_window "composer"

put_on_clipboard "$(cat "$work/plain")"
report=$(paste_in_page 2)
[[ $report == misaligned:* ]] ||
  fail "the plain text alone in the composer should measure wrong: $report"
echo "composer: the copied charts kept their columns; the plain text alone did not ($report)"
