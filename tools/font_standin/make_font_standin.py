#!/usr/bin/env python3
"""Copies a TrueType font to a new path with its family name set to "Alagard".

Usage: make_font_standin.py SOURCE.ttf DEST.ttf

Only the naming table changes; outlines, metrics and hinting stay as they are.
The output is the same for the same input (no time stamps are touched).
"""
import os
import sys

from fontTools.ttLib import TTFont

FAMILY = "Alagard"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, dest = argv[1], argv[2]
    font = TTFont(source, recalcTimestamp=False)
    names = font["name"]
    # Keep only one family in the table: drop the typographic family and
    # subfamily so every reader sees the plain family below.
    names.names = [n for n in names.names if n.nameID not in (16, 17, 21, 22)]
    for record in list(names.names):
        if record.nameID in (1, 4):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 2:
            names.setName("Regular", record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(FAMILY + " stand-in", record.nameID, record.platformID, record.platEncID,
                          record.langID)
        elif record.nameID == 6:
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
    os.makedirs(os.path.dirname(os.path.abspath(dest)), exist_ok=True)
    temporary = dest + ".tmp"
    font.save(temporary)
    os.replace(temporary, dest)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
