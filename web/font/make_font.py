"""Makes the page's pane font from IPAGothic: cut down to the characters of
code page 932, renamed and compressed to WOFF2. Never changes an outline or
an advance, so every column stays as wide as in the original.

Usage: make_font.py ORIGINAL.ttf CHARACTERS FAMILY OUTPUT.woff2
  CHARACTERS: cp932_characters' list ("3042 2": code point in hex, columns)
"""

import sys

from fontTools import subset

# Copyright, style, version and the licence's notice and address stay as the
# original has them, in every language.
KEPT_NAME_IDS = [0, 2, 5, 13, 14]


def read_code_points(path):
    with open(path, encoding="ascii") as lines:
        return {int(line.split()[0], 16) for line in lines}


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


def main(original, characters, family, output):
    options = subset_options()
    font = subset.load_font(original, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=read_code_points(characters))
    subsetter.subset(font)
    rename(font, family)
    subset.save_font(font, output, options)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
