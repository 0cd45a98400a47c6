"""Checks the pane font as the site ships it, every slice its stylesheet
names: each character of code page 932 that the original font has is in
exactly one slice, and that slice's unicode-range holds it and no other
slice's does, so a browser never looks for it elsewhere; a slice's range is
exactly what it holds; each advance is half an em for a character whose
code takes one column and a whole em for two, and every slice has the
original's em and line metrics, so no line changes width or height with
the slice a character comes from; every rule keeps "font-display: block";
the names are the family's own and never the original's; the folder holds
no font file the stylesheet does not name; and the licence and the notice
are beside them.

Usage: check_font.py FONT_DIR STYLESHEET ORIGINAL.ttf CHARACTERS FAMILY
                     LICENCE_FILE NOTICE_FILE
Prints one line per fault and exits 1 when there is any, else one line of
how many characters it found kept in how many slices.
"""

import os
import re
import sys

from fontTools.ttLib import TTFont

# What the pane draws beside the table's own text: a space, "?" for what has
# no code page 932 form, "…" for what is cut short; and a character of each
# kind, so that a short or empty character list cannot pass.
PANE_CHARACTERS = " ?…Aｱあ亜"
IDENTIFYING_NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22)
# The metrics a line's height and baseline come from.
LINE_METRICS = {
    "head": ("unitsPerEm",),
    "hhea": ("ascent", "descent", "lineGap"),
    "OS/2": ("sTypoAscender", "sTypoDescender", "sTypoLineGap",
             "usWinAscent", "usWinDescent"),
}

FONT_FACE = re.compile(r"@font-face\s*{([^}]*)}")
DESCRIPTOR = re.compile(r"([-a-z]+)\s*:\s*([^;]*);")


def read_widths(path):
    widths = {}
    with open(path, encoding="ascii") as lines:
        for line in lines:
            code_point, columns = line.split()
            widths.setdefault(int(code_point, 16), set()).add(int(columns))
    return widths


def parse_range(text):
    code_points = set()
    for part in text.split(","):
        first, _, last = part.strip().removeprefix("U+").partition("-")
        code_points.update(range(int(first, 16), int(last or first, 16) + 1))
    return code_points


def read_faces(path):
    """[{"family", "src", "font-display", "unicode-range"...}, ...]."""
    with open(path, encoding="utf-8") as css:
        text = css.read()
    return [dict(DESCRIPTOR.findall(body)) for body in FONT_FACE.findall(text)]


def face_faults(faces, family):
    if not faces:
        yield "the stylesheet declares no @font-face"
    for face in faces:
        src = face.get("src", "")
        if face.get("font-family") != f'"{family}"':
            yield f"{src}: the family is {face.get('font-family')!r}"
        if face.get("font-display") != "block":
            yield f"{src}: font-display is {face.get('font-display')!r}, not block"
        if not re.fullmatch(r'url\("[^"/]+\.woff2"\) format\("woff2"\)', src):
            yield f"{src}: not one WOFF2 file of the folder"
        if "unicode-range" not in face:
            yield f"{src}: no unicode-range"


def slice_faults(name, font, declared, original, widths, family):
    cmap = font.getBestCmap()
    for code_point in sorted(declared ^ set(cmap)):
        where = "declared but not held" if code_point in declared else "held but not declared"
        yield f"{name}: U+{code_point:04X} is {where}"
    for table, fields in LINE_METRICS.items():
        for field in fields:
            if getattr(font[table], field) != getattr(original[table], field):
                yield f"{name}: {table} {field} is not the original's"
    yield from advance_faults(name, font, widths)
    yield from name_faults(name, font, original, family)


def advance_faults(name, font, widths):
    em = font["head"].unitsPerEm
    for code_point, glyph in sorted(font.getBestCmap().items()):
        columns = widths.get(code_point)
        if columns is None:
            yield f"{name}: U+{code_point:04X} has no code page 932 code"
            continue
        if len(columns) != 1:
            yield f"{name}: U+{code_point:04X} has codes of both widths"
            continue
        advance = font["hmtx"][glyph][0]
        expected = em * next(iter(columns)) // 2
        if advance != expected:
            yield f"{name}: U+{code_point:04X} advances {advance}, not {expected}/{em}"


def name_faults(name, font, original, family):
    original_names = {
        record.toUnicode()
        for record in original["name"].names
        if record.nameID in (1, 4, 6)
    }
    for record in font["name"].names:
        if record.nameID not in IDENTIFYING_NAME_IDS:
            continue
        text = record.toUnicode()
        if any(original_name in text for original_name in original_names):
            yield f"{name}: name {record.nameID} is the original's: {text!r}"
    if font["name"].getDebugName(1) != family:
        yield f"{name}: the family is {font['name'].getDebugName(1)!r}, not {family!r}"


def coverage_faults(holders, original, widths):
    """holders: each code point's slices, by the slices' own characters."""
    had = original.getBestCmap()
    for code_point in sorted(widths):
        count = len(holders.get(code_point, ()))
        if code_point in had and count != 1:
            yield f"U+{code_point:04X} is in the original and in {count} slices"
    for character in PANE_CHARACTERS:
        if ord(character) not in holders:
            yield f"the pane's {character!r} is in no slice"


def file_faults(font_dir, names):
    for name in names:
        path = os.path.join(font_dir, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            yield f"{path} is missing or empty"


def stray_files(font_dir, named):
    for name in sorted(os.listdir(font_dir)):
        if name.endswith((".woff2", ".woff", ".ttf", ".otf")) and name not in named:
            yield f"{name} is in the folder but not in the stylesheet"


def main(font_dir, stylesheet, original_path, characters, family, *texts):
    faults = list(file_faults(font_dir, (stylesheet,) + texts))
    if faults:
        print("\n".join(faults))
        return 1
    faces = read_faces(os.path.join(font_dir, stylesheet))
    faults += face_faults(faces, family)
    files = [re.search(r'"([^"]*)"', face.get("src", '""')).group(1) for face in faces]
    faults += file_faults(font_dir, files)
    faults += stray_files(font_dir, set(files))
    if faults:
        print("\n".join(faults))
        return 1
    original = TTFont(original_path)
    widths = read_widths(characters)
    holders = {}
    for face, name in zip(faces, files):
        font = TTFont(os.path.join(font_dir, name))
        declared = parse_range(face["unicode-range"])
        faults += slice_faults(name, font, declared, original, widths, family)
        for code_point in font.getBestCmap():
            holders.setdefault(code_point, []).append(name)
    faults += coverage_faults(holders, original, widths)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    kept = sum(code_point in holders for code_point in widths)
    print(f"{kept} of the {len(widths)} characters of code page 932 kept in"
          f" {len(files)} slices, each in one, half an em or a whole em;"
          " the original has no others")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
