"""Checks the pane font as the site ships it: every character of code page
932 that the original font has is kept, each advance is half an em for a
character whose code takes one column and a whole em for two, its names are
the family's own and never the original's, and the licence and the notice
are beside it.

Usage: check_font.py FONT_DIR FONT_FILE ORIGINAL.ttf CHARACTERS FAMILY
                     STYLESHEET LICENCE_FILE NOTICE_FILE
Prints one line per fault and exits 1 when there is any, else one line of
how many characters it found kept.
"""

import os
import sys

from fontTools.ttLib import TTFont

# What the pane draws beside the table's own text: a space, "?" for what has
# no code page 932 form, "…" for what is cut short; and a character of each
# kind, so that a short or empty character list cannot pass.
PANE_CHARACTERS = " ?…Aｱあ亜"
IDENTIFYING_NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22)


def read_widths(path):
    widths = {}
    with open(path, encoding="ascii") as lines:
        for line in lines:
            code_point, columns = line.split()
            widths.setdefault(int(code_point, 16), set()).add(int(columns))
    return widths


def coverage_faults(font, original, widths):
    kept = font.getBestCmap()
    had = original.getBestCmap()
    for code_point in sorted(widths):
        if code_point in had and code_point not in kept:
            yield f"U+{code_point:04X} is in the original but not in the font"
    for character in PANE_CHARACTERS:
        if ord(character) not in kept:
            yield f"the pane's {character!r} is not in the font"


def advance_faults(font, widths):
    em = font["head"].unitsPerEm
    cmap = font.getBestCmap()
    for code_point, columns in sorted(widths.items()):
        if code_point not in cmap:
            continue
        if len(columns) != 1:
            yield f"U+{code_point:04X} has codes of both widths"
            continue
        advance = font["hmtx"][cmap[code_point]][0]
        expected = em * columns.pop() // 2
        if advance != expected:
            yield f"U+{code_point:04X} advances {advance}, not {expected}/{em}"


def name_faults(font, original, family):
    original_names = {
        record.toUnicode()
        for record in original["name"].names
        if record.nameID in (1, 4, 6)
    }
    for record in font["name"].names:
        if record.nameID not in IDENTIFYING_NAME_IDS:
            continue
        text = record.toUnicode()
        if any(name in text for name in original_names):
            yield f"name {record.nameID} is the original's: {text!r}"
    if font["name"].getDebugName(1) != family:
        yield f"the family is {font['name'].getDebugName(1)!r}, not {family!r}"


def file_faults(font_dir, names):
    for name in names:
        path = os.path.join(font_dir, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            yield f"{path} is missing or empty"


def main(font_dir, font_file, original_path, characters, family, *texts):
    faults = list(file_faults(font_dir, (font_file,) + texts))
    if not faults:
        font = TTFont(os.path.join(font_dir, font_file))
        original = TTFont(original_path)
        widths = read_widths(characters)
        faults += coverage_faults(font, original, widths)
        faults += advance_faults(font, widths)
        faults += name_faults(font, original, family)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    kept = sum(code_point in font.getBestCmap() for code_point in widths)
    print(f"{kept} of the {len(widths)} characters of code page 932 kept,"
          " each half an em or a whole em; the original has no others")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
