#!/usr/bin/python3
"""Makes tex-font-expansion.pdf: a justified paragraph written the way pdfTeX writes lines that
microtype's font expansion has set: every line starts with its own Tm whose horizontal scale is
the line's expansion (0.98 to 1.02), and its word gaps are TJ moves in that scaled space, no space
glyph among them. The face is the standard Times-Roman (not embedded) with its widths from the URW
clone's metrics; a word in asterisks is set in Times-Italic, its own show on the line.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files). Run from this folder; the PDF
is committed, so tests never need it."""
from times_page import (LEFT, PITCH, RIGHT, SIZE, TOP, advance, bare, escaped, font_of,
                        lines_of, write_page)

TEXT = ("The harbour master kept a book of tides for more than forty years, and his successors "
        "continued it in the same hand and with the same columns until the new office opened by "
        "the *station.* Each page records the time of high water, the height of the tide and the "
        "state of the weather, with a short note whenever a ship came in late or a boat was lost "
        "at the mouth of the river.")
NEXT = "The books also show how the harbour changed as the river silted up."


def show(words, justified, scale):
    room = (RIGHT - LEFT) / scale - sum(advance(bare(w), font_of(w)) for w in words)
    gap = room / (len(words) - 1) if justified and len(words) > 1 else advance(" ")
    ops, items, font = [], [], "F1"
    for i, word in enumerate(words):
        if font_of(word) != font:
            if items:
                ops.append("[%s] TJ" % " ".join(items))
            items, font = [], font_of(word)
            ops.append("/%s %d Tf" % (font, SIZE))
        items.append("(%s)" % escaped(bare(word)))
        if i + 1 < len(words):
            items.append("%.3f" % (-gap * 1000 / SIZE))
        if font != "F1" and (i + 1 == len(words) or font_of(words[i + 1]) == "F1"):
            ops.append("[%s] TJ" % " ".join(items))
            items, font = [], "F1"
            ops.append("/F1 %d Tf" % SIZE)
    if items:
        ops.append("[%s] TJ" % " ".join(items))
    return "\n".join(ops)


# Each line's expansion, as microtype chooses it to even out the line's gaps.
SCALES = [1.02, 0.98, 1.015, 0.99, 1.02, 1.0]


def content():
    ops = ["BT", "/F1 %d Tf" % SIZE]
    y = TOP
    lines = lines_of(TEXT)
    for n, words in enumerate(lines):
        scale = SCALES[n % len(SCALES)]
        ops.append("%g 0 0 1 %d %.2f Tm" % (scale, LEFT, y))
        ops.append(show(words, n + 1 < len(lines), scale))
        y -= PITCH
    y -= PITCH
    ops.append("1 0 0 1 %d %.2f Tm" % (LEFT, y))
    ops.append(show(NEXT.split(), False, 1))
    ops.append("ET")
    return "\n".join(ops).encode("latin-1")


def main():
    write_page("tex-font-expansion.pdf", content(),
               b"<< /Producer (pdfTeX-1.40.25) /Creator (TeX) >>")


if __name__ == "__main__":
    main()
