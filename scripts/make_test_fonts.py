#!/usr/bin/python3
"""Makes the tiny font fixtures of tests/data/fonts from installed free fonts (DejaVu, Noto).

Each fixture covers one or two characters, so tests can tell which file and which face of a
collection covers a probe character. Needs fontTools (Debian: python3-fonttools). Run once;
the outputs are committed.
"""
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

OUT = Path(__file__).resolve().parent.parent / "tests" / "data" / "fonts"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TAMIL = "/usr/share/fonts/truetype/noto/NotoSansTamil-Regular.ttf"


def cut(source, codepoints, target):
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = [1, 2, 4, 6, 8, 13, 14]  # with the licence, which the font index reads
    options.notdef_outline = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    font.save(OUT / target)
    return OUT / target


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    latin = cut(DEJAVU, [0x41], "latin-a.ttf")
    cut(DEJAVU, [0x41, 0x627], "arabic-alef.ttf")
    tamil = cut(TAMIL, [0xB95], "tamil-ka.ttf")
    collection = TTCollection()
    collection.fonts = [TTFont(latin), TTFont(tamil)]
    collection.save(OUT / "latin-then-tamil.ttc")
    return 0


if __name__ == "__main__":
    sys.exit(main())
