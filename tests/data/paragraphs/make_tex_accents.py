#!/usr/bin/env python3
"""Writes tex-accents.pdf: one line, "naïve café", set the way plain TeX sets an accent over a
letter of a 7-bit face: the accent is drawn as a glyph of its own (dieresis, acute), moved back
over the base letter, which for the i is the dotless i. Readers that take the glyphs one by one
give "na¨ıve caf´e". The face is the standard Times-Roman with the accents and the dotless i
placed in the low codes of its encoding, as TeX's text faces place them.

    tests/data/paragraphs/make_tex_accents.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "tex-accents.pdf")

# Times-Roman advance widths (per 1000 units of the size) of the glyphs used.
DOTLESSI, DIERESIS, ACUTE, E = 278, 333, 333, 444


def centred(base, accent):
    """The TJ moves that draw `accent` centred over the next glyph and come back to it."""
    before = (base - accent) / 2
    return f"{-before:g} ", f" {before + accent:g} "


def main():
    i_in, i_back = centred(DOTLESSI, DIERESIS)
    e_in, e_back = centred(E, ACUTE)
    content = (f"BT /F1 24 Tf 72 700 Td [(na) {i_in}(\\177){i_back}(\\020ve caf) "
               f"{e_in}(\\023){e_back}(e)] TJ ET\n").encode()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Type /Encoding"
        b" /BaseEncoding /WinAnsiEncoding /Differences [16 /dotlessi 19 /acute 127 /dieresis]"
        b" >> >>",
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(OUT, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
