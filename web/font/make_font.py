"""Makes the page's pane font from IPAGothic: cut down to the characters of
code page 932, renamed, split into slices and compressed to WOFF2, with the
stylesheet that declares each slice for the characters it holds
(unicode-range), so that a browser fetches only the slices of the
characters on screen. Never changes an outline or an advance, so every
column stays as wide as in the original.

The slices, each character in exactly one:
  basic       what every chart shows: the characters of one-byte codes
              (ASCII and half-width katakana) and those of the chart's own
              words, its legend
  kana        kana, Japanese punctuation, full-width letters and digits
  symbols     the other characters that are no kanji: symbols, Greek,
              Cyrillic, box drawing, the vendors' circled numbers and units
  kanji-N     the kanji that KANJIDIC ranks among the 2,500 most used in
              newspapers, most used first, about KANJI_SLICE_SIZE a slice
  rare-N      the rest, in code order (JIS level 1 before level 2 before
              the vendors' extensions), about RARE_SLICE_SIZE a slice

Usage: make_font.py ORIGINAL.ttf CHARACTERS CHART_WORDS KANJIDIC FAMILY
                    FONT_DIR FILE_PREFIX STYLESHEET
  CHARACTERS:  cp932_characters' list ("3042 2": code point in hex, columns)
  CHART_WORDS: charts (UTF-8) whose every character goes in the basic slice
  KANJIDIC:   Debian's kanjidic (/usr/share/edict/kanjidic, EUC-JP)
Writes FONT_DIR/FILE_PREFIX-<slice>.woff2 and FONT_DIR/STYLESHEET, and
removes any other FILE_PREFIX-*.woff2 there, so the folder holds only what
the stylesheet names.
"""

import glob
import os
import re
import sys

from fontTools import subset

# Copyright, style, version and the licence's notice and address stay as the
# original has them, in every language.
KEPT_NAME_IDS = [0, 2, 5, 13, 14]

# A kanji costs about 150 bytes, a slice less than 1 KB more: a slice of 125
# is about 19 KB, a tenth of a second at 1.6 Mbit/s, less than the 150 ms a
# request waits on such a line; a table of a few labels hits some five of
# them. The rare ones come one or two a table, so their slices are larger.
KANJI_SLICE_SIZE = 125
RARE_SLICE_SIZE = 400

IDEOGRAPH_BLOCKS = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF)]
# Japanese punctuation, hiragana, katakana and the full-width forms.
KANA_BLOCKS = [(0x3000, 0x30FF), (0xFF01, 0xFF60), (0xFFE0, 0xFFEF)]


def read_characters(path):
    """The code points in code order, each once, and its columns."""
    columns = {}
    with open(path, encoding="ascii") as lines:
        for line in lines:
            code_point, width = line.split()
            columns.setdefault(int(code_point, 16), int(width))
    return columns


def read_frequency_ranks(path):
    """KANJIDIC's frequency rank ("F" field) of each kanji that has one."""
    ranks = {}
    with open(path, encoding="euc_jp") as lines:
        for line in lines:
            if line.startswith("#"):
                continue
            rank = re.search(r" F(\d+)\b", line)
            if rank:
                ranks[ord(line[0])] = int(rank.group(1))
    if len(ranks) < 2000:
        sys.exit(f"make_font.py: {path} ranks only {len(ranks)} kanji")
    return ranks


def read_chart_words(path):
    with open(path, encoding="utf-8") as charts:
        return {ord(character) for character in charts.read()}


def in_blocks(code_point, blocks):
    return any(first <= code_point <= last for first, last in blocks)


def cut_slices(columns, chart_words, ranks):
    """[(name, [code point, ...]), ...]: every character in one slice."""
    basic = [c for c, width in columns.items() if width == 1 or c in chart_words]
    rest = [c for c in columns if c not in set(basic)]
    kana = [c for c in rest if in_blocks(c, KANA_BLOCKS)]
    symbols = [c for c in rest if not in_blocks(c, KANA_BLOCKS + IDEOGRAPH_BLOCKS)]
    kanji = [c for c in rest if in_blocks(c, IDEOGRAPH_BLOCKS)]
    ranked = sorted((c for c in kanji if c in ranks), key=lambda c: ranks[c])
    rare = [c for c in kanji if c not in ranks]
    return ([("basic", basic), ("kana", kana), ("symbols", symbols)]
            + list(chunks("kanji", ranked, KANJI_SLICE_SIZE))
            + list(chunks("rare", rare, RARE_SLICE_SIZE)))


def chunks(name, code_points, size):
    """As few slices of at most about size as hold them, all of one size
    give or take one, so that no slice is left with a handful."""
    count = -(-len(code_points) // size)
    for number in range(count):
        members = code_points[number * len(code_points) // count:
                              (number + 1) * len(code_points) // count]
        yield f"{name}-{number + 1}", members


def unicode_range(code_points):
    """The shortest CSS unicode-range of exactly these code points."""
    runs = []
    for code_point in sorted(code_points):
        if runs and runs[-1][1] == code_point - 1:
            runs[-1][1] = code_point
        else:
            runs.append([code_point, code_point])
    return ", ".join(f"U+{first:X}" if first == last else f"U+{first:X}-{last:X}"
                     for first, last in runs)


def subset_options():
    options = subset.Options()
    options.name_IDs = KEPT_NAME_IDS
    options.name_languages = ["*"]
    # The pane draws each character with its own glyph: a substitution or
    # ligature could swap in a glyph of another advance.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF"]
    # Hinting is half the file and the browsers' rasterizers do without it;
    # it never changes an advance.
    options.hinting = False
    options.notdef_outline = True
    options.flavor = "woff2"
    return options


# The IPA Font License forbids the original's name as a derived font's name,
# so every name that identifies the font is the family's own. The subsetter
# keeps Windows' names only, as browsers read them.
def rename(font, family):
    version = font["name"].getDebugName(5)
    names = {
        1: family,
        3: f"{family} {version}",
        4: family,
        6: family.replace(" ", ""),
    }
    for name_id, text in names.items():
        font["name"].setName(text, name_id, 3, 1, 0x409)


def write_slice(original, code_points, family, path):
    options = subset_options()
    font = subset.load_font(original, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=code_points)
    subsetter.subset(font)
    rename(font, family)
    subset.save_font(font, path, options)


STYLESHEET_HEAD = """\
/* The pane's font: a full-width character is exactly two half-widths.
   Each slice is fetched only when a character of its unicode-range is
   shown. "block": no character is drawn in a fallback font of other
   widths while its slice loads. */
"""

FONT_FACE = """\
@font-face {{
  font-family: "{family}";
  src: url("{file}") format("woff2");
  font-display: block;
  unicode-range: {range};
}}
"""


def main(original, characters, chart_words, kanjidic, family, font_dir, prefix,
         stylesheet):
    columns = read_characters(characters)
    slices = cut_slices(columns, read_chart_words(chart_words),
                        read_frequency_ranks(kanjidic))
    had = subset.load_font(original, subset_options()).getBestCmap()
    rules = []
    written = set()
    for name, members in slices:
        kept = [c for c in members if c in had]
        if not kept:
            continue
        file = f"{prefix}-{name}.woff2"
        write_slice(original, kept, family, os.path.join(font_dir, file))
        written.add(file)
        rules.append(FONT_FACE.format(family=family, file=file,
                                      range=unicode_range(kept)))
    for stale in glob.glob(os.path.join(glob.escape(font_dir), f"{prefix}*.woff2")):
        if os.path.basename(stale) not in written:
            os.remove(stale)
    with open(os.path.join(font_dir, stylesheet), "w", encoding="utf-8") as css:
        css.write(STYLESHEET_HEAD + "".join(rules))


if __name__ == "__main__":
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    main(*sys.argv[1:])
