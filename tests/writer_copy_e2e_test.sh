#!/usr/bin/env bash
# The window's copy where other programs read it. The real window, under a
# private Xvfb, draws a Japanese chart with negative values, as open boxes
# ("_", whose top edge starts with spaces) and as filled bars ("*"), and
# Alt+O copies each.
#  1. The X clipboard as any program reads it: the plain text is
#     quillmark-chart's chart with LF line ends and no CR, as Linux programs
#     read a line end (a CR LF is two breaks to some, and a plain-text mail
#     then has an empty line after every line); the HTML is the chart in a
#     <pre>, its lines ended by CR LF, its first font the pane's (IPAGothic).
#  2. LibreOffice Writer imports the HTML flavour (its HTML import, headless)
#     and writes a PDF; pdftotext reads where each word of each line starts
#     and ends. Every word must start and end on its column: the code page
#     932 bytes before it, and through it, times one half-width character,
#     from the left edge of the lines.
#     No unit is written: Writer adds its own space, 0.4 of a column,
#     wherever Japanese meets a Latin letter or digit ("12円", "第1位"),
#     and no style the HTML can give turns that off.
#  3. The same copy with the font list the copy had before it led with the
#     pane's font ('ＭＳ ゴシック' first, which this machine lacks, and Writer
#     reads only the first name): its words must land off their columns,
#     so the measure is known to see the fault it guards against.
#
# Usage: writer_copy_e2e_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
begin_window_test "$1"

for tool in soffice pdftotext iconv; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
[[ -n $(fc-list IPAGothic family) ]] ||
  fail "the IPAGothic font is missing: run scripts/install-deps"

table=$'東京,12\n大阪,-7\n名古屋,3.5\nNagoya,-2\n'
old_fonts="'ＭＳ ゴシック', 'MS Gothic', 'Osaka-Mono', 'IPAGothic', 'Noto Sans Mono CJK JP', monospace"

# Starts the window on the table with the material $1, the numbers written,
# and copies its chart: the text into $2.txt, the HTML into $2.html, as the
# X clipboard hands them to any program, and quillmark-chart's chart of the
# same table and options after $2 into $2.chart.
copy_from_window() {
  local material=$1 name=$2
  shift 2
  printf '%s\r\n' '[Table]' '1,0=東京' '1,1=12' '2,0=大阪' '2,1=-7' \
    '3,0=名古屋' '3,1=3.5' '4,0=Nagoya' '4,1=-2' '[Setting]' \
    "棒の素材となる文字（半角）：=$material" |
    iconv -f UTF-8 -t CP932 >"$work/quillmark.INI"
  start_window "$build/quillmark" "$work"
  xdotool windowfocus --sync "$WINDOW"
  copy_rendered_chart >"$work/$name.txt"
  timeout 5 xclip -selection clipboard -o -t text/html >"$work/$name.html"
  close_window "$name"
  printf '%s' "$table" | "$build/quillmark-chart" "$@" >"$work/$name.chart"
}

# Checks the flavours of the copy $1.
check_flavours() {
  local name=$1
  if LC_ALL=C grep -q $'\r' "$work/$name.txt"; then
    fail "$name: the copied plain text holds a CR"
  fi
  cmp -s "$work/$name.chart" "$work/$name.txt" || {
    diff -u "$work/$name.chart" "$work/$name.txt" >&2 || true
    fail "$name: the copied plain text is not quillmark-chart's chart"
  }
  local html
  html=$(<"$work/$name.html")
  [[ $html == *"<pre class=\"quillmark-chart\" style=\"font-family: 'IPAGothic', "* ]] ||
    fail "$name: the copied HTML is no <pre> led by the pane's font: $html"
  # The chart between the tags, its CR LF line ends made LF.
  local inner=${html#*white-space: pre\">}
  inner=${inner%</pre>}
  inner=${inner//$'\r\n'/$'\n'}
  inner=${inner//&lt;/<}
  inner=${inner//&gt;/>}
  inner=${inner//&amp;/&}
  [[ $inner == "$(<"$work/$name.chart")" ]] ||
    fail "$name: the HTML's chart is not the plain text's: $html"
  [[ $html == *$'\r\n'* ]] || fail "$name: the HTML's lines are not ended by CR LF"
}

copy_from_window _ boxes
check_flavours boxes
copy_from_window '*' filled --material '*'
check_flavours filled
# The documents Writer opens: each flavour as the clipboard handed it, after
# a line that names its encoding; and each with the former font list.
documents=()
for name in boxes filled; do
  for list in new old; do
    file=$work/$name-$list.html
    {
      printf '<meta charset="utf-8">\n'
      if [[ $list == new ]]; then
        cat "$work/$name.html"
      else
        sed "s/font-family: [^;}]*monospace/font-family: $old_fonts/g" "$work/$name.html"
      fi
    } >"$file"
    documents+=("$file")
  done
done
grep -q "font-family: 'ＭＳ ゴシック'" "$work/boxes-old.html" ||
  fail "the former font list was not put in"

# Writer's HTML import ("HTML (StarWriter)"), not Writer/Web's, with a
# profile of the test's own.
timeout 120 soffice --headless --norestore \
  -env:UserInstallation="file://$work/writer-profile" \
  --infilter="HTML (StarWriter)" --convert-to pdf:writer_pdf_Export \
  --outdir "$work" "${documents[@]}" >"$work/writer.log" 2>&1 || {
  cat "$work/writer.log" >&2
  fail "Writer could not convert the copies"
}

# Prints what is wrong with the words of the PDF $2 against the chart $1
# (both code page 932), or nothing: each word of each line in order is
# found in its line, its start and end columns the bytes before it and
# through it. One column is the width over the columns of the longest word,
# and the left edge is where that word's column 0 falls; a word whose start
# or end is more than a tenth of a column off is reported.
misplaced_words() {
  LC_ALL=C awk '
    function unescape(text) {
      gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text)
      gsub(/&quot;/, "\"", text); gsub(/&apos;/, sprintf("%c", 39), text)
      gsub(/&amp;/, "\\&", text)
      return text
    }
    function attribute(line, name) {
      match(line, name "=\"[0-9.]+\"")
      return substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3) + 0
    }
    FNR == NR { if (length($0) > 0) lines[++line_count] = $0; next }
    /<word / {
      top = attribute($0, "yMin"); height = attribute($0, "yMax") - top
      if (word_count == 0 || top - last_top > height / 2 || last_top - top > height / 2) ++row
      last_top = top
      ++word_count
      text = $0; sub(/^[^>]*>/, "", text); sub(/<\/word>.*/, "", text)
      word_row[word_count] = row; word_text[word_count] = unescape(text)
      word_left[word_count] = attribute($0, "xMin")
      word_right[word_count] = attribute($0, "xMax")
    }
    END {
      if (row != line_count) {
        printf "%d lines in the PDF, %d in the chart\n", row, line_count
        exit
      }
      longest = 0
      for (w = 1; w <= word_count; ++w) {
        r = word_row[w]
        if (r != current) { current = r; from = 1 }
        at = index(substr(lines[r], from), word_text[w])
        if (at == 0) {
          printf "line %d: \"%s\" is not in \"%s\" after column %d\n", r, word_text[w], lines[r], from - 1
          exit
        }
        start[w] = from + at - 2
        end_column[w] = start[w] + length(word_text[w])
        from = end_column[w] + 1
        if (length(word_text[w]) > longest) { longest = length(word_text[w]); widest = w }
      }
      unit = (word_right[widest] - word_left[widest]) / longest
      left = word_left[widest] - start[widest] * unit
      for (w = 1; w <= word_count; ++w) {
        off_start = (word_left[w] - left) / unit - start[w]
        off_end = (word_right[w] - left) / unit - end_column[w]
        if (off_start > 0.1 || off_start < -0.1 || off_end > 0.1 || off_end < -0.1) {
          printf "line %d: \"%s\" at columns %.2f to %.2f, not %d to %d\n", word_row[w], word_text[w], start[w] + off_start, end_column[w] + off_end, start[w], end_column[w]
        }
      }
    }' "$1" "$2"
}

status=0
for name in boxes filled; do
  iconv -f UTF-8 -t CP932 "$work/$name.chart" >"$work/$name.cp932"
  for list in new old; do
    pdftotext -bbox "$work/$name-$list.pdf" "$work/$name-$list.bbox"
    iconv -f UTF-8 -t CP932 "$work/$name-$list.bbox" >"$work/$name-$list.bbox.cp932"
    report=$(misplaced_words "$work/$name.cp932" "$work/$name-$list.bbox.cp932" |
      iconv -f CP932 -t UTF-8)
    if [[ $list == new && -n $report ]]; then
      printf 'Writer: the %s chart is out of its columns:\n%s\n' "$name" "$report" >&2
      status=1
    elif [[ $list == old && -z $report ]]; then
      echo "Writer: the $name chart with the former font list should be out of its columns" >&2
      status=1
    elif [[ $list == old ]]; then
      words=$(wc -l <<<"$report")
      farthest=$(awk '{
          split($0, parts, /at columns | to |, not /)
          for (i = 2; i <= 3; ++i) {
            off = parts[i] - parts[i + 2]; if (off < 0) off = -off
            if (off > most) most = off
          }
        } END { printf "%.1f", most }' <<<"$report")
      echo "Writer, the $name chart with the former font list: $words words off their columns, by up to $farthest columns, as expected"
    fi
  done
done
((status == 0)) || exit 1
echo "copy end-to-end: the clipboard's text has LF line ends; Writer keeps every word of both charts on its column"
