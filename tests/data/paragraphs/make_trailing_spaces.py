#!/usr/bin/python3
"""Makes cairo-trailing-spaces.pdf: a justified paragraph written the way cairo writes a word
processor's lines (AbiWord's, for one): each word is a string of its own that carries the space
after it, the line's last word too, and a line is justified by TJ offsets after the inner words'
spaces, so the trailing space of a line's last word hangs past the paragraph's edge. The face is
the standard Times-Roman (not embedded) with its widths from the URW clone's metrics; a word in
asterisks is set in Times-Italic, its own show between the line's others, so that the line mixes
two fonts.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files). Run from this folder; the PDF
is committed, so tests never need it."""
from times_page import (LEFT, PITCH, RIGHT, SIZE, TOP, bare, escaped, font_of, lines_of,
                        words_advance, write_page)

TEXT = ("The harbour master kept a book of tides for more than forty years, and his successors "
        "continued it in the same hand and with the same columns until the *new* office opened by "
        "the station. Each page records the time of high water, the height of the tide and the "
        "state of the weather, with a short note whenever a ship came in late or a boat was lost "
        "at the mouth of the river.")
NEXT = "The books also show how the harbour changed as the river silted up."


def show(words, justified):
    room = RIGHT - LEFT - words_advance(words)
    gap = room / (len(words) - 1) if justified and len(words) > 1 else 0
    ops, items, font = [], [], "F1"
    for i, word in enumerate(words):
        if font_of(word) != font:
            ops.append("[%s] TJ" % " ".join(items))
            items, font = [], font_of(word)
            ops.append("/%s %d Tf" % (font, SIZE))
        items.append("(%s)" % escaped(bare(word) + " "))
        if i + 1 < len(words) and gap:
            items.append("%.3f" % (-gap * 1000 / SIZE))
        if font != "F1" and (i + 1 == len(words) or font_of(words[i + 1]) == "F1"):
            ops.append("[%s] TJ" % " ".join(items))
            items, font = [], "F1"
            ops.append("/F1 %d Tf" % SIZE)
    if items:
        ops.append("[%s] TJ" % " ".join(items))
    return "\n".join(ops)


def content():
    ops = ["BT", "/F1 %d Tf" % SIZE]
    y = TOP
    lines = lines_of(TEXT)
    for n, words in enumerate(lines):
        ops.append("1 0 0 1 %d %.2f Tm" % (LEFT, y))
        ops.append(show(words, n + 1 < len(lines)))
        y -= PITCH
    y -= PITCH
    ops.append("1 0 0 1 %d %.2f Tm" % (LEFT, y))
    ops.append(show(NEXT.split(), False))
    ops.append("ET")
    return "\n".join(ops).encode("latin-1")


def main():
    write_page("cairo-trailing-spaces.pdf", content(),
               b"<< /Producer (cairo 1.16.0 \\(https://cairographics.org\\)) /Creator (AbiWord) >>")


if __name__ == "__main__":
    main()
