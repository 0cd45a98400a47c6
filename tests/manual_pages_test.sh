#!/usr/bin/env bash
# The manual pages as a user reads them: the build is installed into a
# folder of its own, and man-db's man shows each page from there, in English
# and with -L ja in Japanese, as on a machine with the package installed
# (MANPATH takes the place of /usr/share/man; no Japanese locale is needed).
# Each page must format without a warning, fit the terminal's width with
# full-width characters counted twice, name the version of the build, and
# the Japanese page must name the same options and the window's own words.
#
# Usage: manual_pages_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v man >/dev/null ||
  { echo "man is missing: run scripts/install-deps" >&2; exit 1; }
cmake --install "$build" --prefix "$work/usr" >/dev/null
export MANPATH=$work/usr/share/man LANG=C.UTF-8 MANWIDTH=80

fail() { echo "$*" >&2; exit 1; }

# Prints page $1 as man shows it in the language $2 ("en" for the
# English page), failing on any warning of the formatter.
show() {
  local page=$1 language=$2 options=()
  [[ $language != en ]] && options=(-L "$language")
  man --warnings "${options[@]}" "$page" 2>"$work/warnings"
  [[ ! -s $work/warnings ]] ||
    fail "man $page ($language) warns: $(cat "$work/warnings")"
}

# The options a page names, one a line, sorted.
options_named() { grep -o -- '--[a-z][a-z-]*' | sort -u; }

for page in quillmark quillmark-chart; do
  for language in en ja; do
    show "$page" "$language" >"$work/$page.$language"
    widest=$(wc -L <"$work/$page.$language")
    ((widest <= MANWIDTH)) ||
      fail "man $page ($language) is $widest columns wide, more than $MANWIDTH"
    grep -qF "Quillmark ${QUILLMARK_VERSION:-}" "$work/$page.$language" ||
      fail "man $page ($language) does not name Quillmark ${QUILLMARK_VERSION:-}"
  done
  grep -q '^NAME$' "$work/$page.en" || fail "man $page is not the English page"
  grep -q '^名前$' "$work/$page.ja" || fail "man -L ja $page is not the Japanese page"
  if ! diff <(options_named <"$work/$page.en") <(options_named <"$work/$page.ja"); then
    fail "the English and the Japanese page of $page name other options"
  fi
done

# The window's captions, as the Japanese page must call its controls.
for caption in '貼り付け(P)' 'クリップボードへ出力(O)' 'ヘルプ(H)' \
  'HTML形式でクリップボード出力' 'メーラーの折り返し幅に合わせる（自動）'; do
  # The formatter may break a line inside a caption.
  [[ $(tr -d '\n ' <"$work/quillmark.ja") == *"$caption"* ]] ||
    fail "man -L ja quillmark does not name '$caption'"
done
echo "manual pages: quillmark and quillmark-chart in English and Japanese"
