#!/usr/bin/env bash
# Renders the HTML-safe copy of a few charts in headless Chromium, in
# IPAGothic, each line its own <div> as a mail page shows it, and finds every
# line exactly as wide as its columns: its code page 932 byte count times the
# width of one half-width character. The same page also holds the default
# chart under the bare pair rule (each pair of spaces to " &nbsp", nothing
# else), whose top edge must come out one column short: so the measure is
# known to see the fault it guards against.
#
# Usage: html_copy_e2e_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

browser=$(command -v chromium || true)
[[ -n $browser ]] || { echo "chromium is missing: run scripts/install-deps" >&2; exit 1; }
[[ -n $(fc-list IPAGothic family) ]] ||
  { echo "the IPAGothic font is missing: run scripts/install-deps" >&2; exit 1; }

# name, table (UTF-8), options of quillmark-chart
charts=(
  'open boxes' $'Tokyo,12.5\nOsaka,7\nNagoya,3\n' ''
  'open boxes, negative values' $'A,5\nBB,-3\nCCC,-10\nD,0.5\n' '--width 40'
  'Japanese labels, open boxes' $'東京,12\n大阪,7\n名古屋,3.5\n' '--with-unit --unit 円'
  'Japanese labels, stars' $'東京,12\n大阪,-7\n名古屋,3\n' '--material * --width 30'
  'full-width material' $'東京,4\nA,2\n' '--material ■ --scale 1'
)

# Appends one chart to the page: a <section> of <div>s, each carrying the
# columns its line takes, counted as code page 932 bytes of the plain chart.
add_chart() {
  local name=$1 plain=$2 html=$3
  mapfile -t columns < <(iconv -f UTF-8 -t CP932 <"$plain" |
    LC_ALL=C awk '{ print length($0) }')
  mapfile -t lines <"$html"
  if ((${#columns[@]} != ${#lines[@]})); then
    echo "$name: the HTML copy has ${#lines[@]} lines, the chart ${#columns[@]}" >&2
    exit 1
  fi
  printf '<section data-name="%s">\n' "$name"
  local i
  for i in "${!lines[@]}"; do
    printf '<div data-columns="%s">%s</div>\n' "${columns[i]}" "${lines[i]}"
  done
  printf '</section>\n'
}

page=$work/page.html
{
  cat <<'EOF'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
body { font-family: "IPAGothic"; font-size: 16px; margin: 0 }
</style></head><body>
<span id="unit">0000000000</span>
EOF
  for ((i = 0; i < ${#charts[@]}; i += 3)); do
    name=${charts[i]} table=${charts[i + 1]}
    read -ra options <<<"${charts[i + 2]}"
    printf '%s' "$table" | "$build/quillmark-chart" "${options[@]}" >"$work/plain"
    printf '%s' "$table" | "$build/quillmark-chart" --html "${options[@]}" >"$work/html"
    add_chart "$name" "$work/plain" "$work/html"
    if ((i == 0)); then
      sed 's/  / \&nbsp/g' "$work/plain" >"$work/pairs"
      add_chart "bare pair rule" "$work/plain" "$work/pairs"
    fi
  done
  # Each line: chart name, line index, its columns, and the columns it took
  # on the page (its rendered width over the width of one "0"), to 1/1000.
  cat <<'EOF'
<pre id="report"></pre>
<script>
const unit = document.getElementById('unit').getBoundingClientRect().width / 10;
const rows = [];
for (const section of document.querySelectorAll('section')) {
  section.querySelectorAll('div').forEach((div, index) => {
    const range = document.createRange();
    range.selectNodeContents(div);
    const boxes = range.getClientRects().length;
    const taken = (range.getBoundingClientRect().width / unit).toFixed(3);
    rows.push(['line', section.dataset.name, index, div.dataset.columns, taken,
               boxes > 1 ? 'wrapped' : 'one-line'].join('\t'));
  });
}
document.getElementById('report').textContent =
    'unit\t' + unit.toFixed(3) + '\n' + rows.join('\n') + '\n';
</script>
</body></html>
EOF
} >"$page"

sandbox=()
if (($(id -u) == 0)); then sandbox=(--no-sandbox); fi
"$browser" --headless --disable-gpu --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --window-size=2000,1000 "${sandbox[@]}" \
  --dump-dom "file://$page" >"$work/dom" 2>"$work/chromium.log" || {
  cat "$work/chromium.log" >&2
  echo "chromium could not render the page" >&2
  exit 1
}
report=$(sed -n '/<pre id="report">/,/<\/pre>/p' "$work/dom" |
  sed 's/<pre id="report">//; s/<\/pre>//')
grep -q $'^line\t' <<<"$report" || {
  cat "$work/chromium.log" >&2
  echo "the page reported no widths" >&2
  exit 1
}

# One half-width character of IPAGothic at 16 px is 8 px; a fallback font
# would give another width and prove nothing.
unit=$(awk -F'\t' '$1 == "unit" { print $2 }' <<<"$report")
[[ $unit == 8.000 ]] || { echo "one column is $unit px, not 8: not IPAGothic?" >&2; exit 1; }

# Prints the lines of chart $1 whose width differs from their columns.
misfits() {
  awk -F'\t' -v name="$1" '$1 == "line" && $2 == name &&
    ($5 != sprintf("%.3f", $4) || $6 != "one-line") {
      printf "  line %d: %s columns, %s on the page (%s)\n", $3, $4, $5, $6 }' \
    <<<"$report"
}

status=0
for ((i = 0; i < ${#charts[@]}; i += 3)); do
  name=${charts[i]}
  count=$(awk -F'\t' -v name="$name" '$1 == "line" && $2 == name' <<<"$report" | wc -l)
  bad=$(misfits "$name")
  if ((count < 3)) || [[ -n $bad ]]; then
    echo "$name: $count lines measured; lines not as wide as their columns:" >&2
    printf '%s\n' "$bad" >&2
    status=1
  fi
done

# The bare pair rule loses exactly the top edge's first column.
bare=$(misfits "bare pair rule")
top=$(awk -F'\t' '$1 == "line" && $2 == "bare pair rule" && $3 == 0 { print $4 - $5 }' <<<"$report")
if [[ $(wc -l <<<"$bare") != 1 || $top != 1 ]]; then
  echo "the bare pair rule should lose one column of the top edge only; got:" >&2
  printf '%s\n' "$bare" >&2
  status=1
fi
exit "$status"
