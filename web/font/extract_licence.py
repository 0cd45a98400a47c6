"""Writes the IPA Font License Agreement v1.0, in Japanese and English, as
Debian's copyright file of fonts-ipafont-gothic holds it (the stand-alone
"License: IPA-1" paragraph of the machine-readable format), to a plain text
file. Fails when the file holds no such paragraph, rather than ship the font
without its licence.

Usage: extract_licence.py COPYRIGHT OUTPUT
"""

import sys

LICENCE_FIELD = "License: IPA-1"


def licence_text(copyright_text):
    """The paragraph's continuation lines, unindented; " ." stands for an
    empty line in that format."""
    for paragraph in copyright_text.split("\n\n"):
        first, _, rest = paragraph.partition("\n")
        if first == LICENCE_FIELD and rest:
            lines = (line[1:].rstrip() for line in rest.split("\n"))
            return "\n".join("" if line == "." else line for line in lines)
    sys.exit(f"extract_licence.py: no stand-alone '{LICENCE_FIELD}' paragraph")


def main(copyright_path, output):
    with open(copyright_path, encoding="utf-8") as copyright_file:
        text = licence_text(copyright_file.read())
    with open(output, "w", encoding="utf-8") as out:
        out.write(text.strip("\n") + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
