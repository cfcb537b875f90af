#!/usr/bin/python3
"""Makes scribus-columns.pdf: a page laid out the way Scribus sets justified text frames: a frame
spanning the page's width above two linked column frames, every paragraph justified with no first
line indent and no space before or after it, so that a paragraph ends only where its last line
stops short. Each frame is drawn inside its own q/cm, one text object a frame, every word placed
by a Tm of its own (the justified gaps are in the words' positions, no space glyph is shown).
The face is the standard Times-Roman (not embedded) with the URW clone's widths.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files). Run from this folder; the PDF
is committed, so tests never need it."""
from times_page import PITCH, SIZE, advance, escaped, write_page

SPANNING = [
    "The harbour trust meets twice a year to hear the reports of its officers and to decide the "
    "works of the coming season. These notes give the reports of the spring meeting in the "
    "order in which they were read, with the questions the members asked and the answers "
    "they were given.",
    "The board thanks the pilots, the lock keepers and the crews of the dredger for a winter "
    "without a single lost day, the first in eleven years, and the harbour master for the new "
    "tide tables, which the fishermen have found easier to read than the old ones were.",
]
LEFT_COLUMN = [
    "The north quay was closed for six weeks while its timber fenders were replaced with oak "
    "from the estate at the head of the valley. The old fenders were sold to a builder.",
    "The dredger worked the channel through the winter and took more silt from the bar than in "
    "any year since the trust began to keep its books.",
    "The new crane on the south quay lifted its first cargo in March, a load of slate for the "
    "church at the top of the town.",
]
RIGHT_COLUMN = [
    "Harbour dues rose by a tenth at the new year, the first rise in seven years, and no ship "
    "has yet been turned away by them.",
    "The lighthouse keeper asks for a new boat. His own was built before the war and now takes "
    "in water faster than he can bail it out.",
    "The trust will meet again in the autumn at the customs house, where the plans for the new "
    "breakwater will be shown to the public.",
]


def lines_of(text, width):
    space = advance(" ")
    lines, line, used = [], [], 0.0
    for word in text.split():
        extra = advance(word) + (space if line else 0)
        if line and used + extra > width:
            lines.append(line)
            line, used, extra = [], 0.0, advance(word)
        line.append(word)
        used += extra
    return lines + [line]


def frame(x, y, width, paragraphs):
    """The frame's paragraphs set from its first baseline at (x, y) down, `width` wide."""
    ops = ["q", "1 0 0 1 %g %g cm" % (x, y), "BT", "/F1 %d Tf" % SIZE]
    down = 0.0
    for text in paragraphs:
        lines = lines_of(text, width)
        for n, words in enumerate(lines):
            room = width - sum(advance(w) for w in words)
            last = n + 1 == len(lines)
            gap = advance(" ") if last or len(words) == 1 else room / (len(words) - 1)
            at = 0.0
            for word in words:
                ops.append("1 0 0 1 %.3f %.3f Tm" % (at, -down))
                ops.append("(%s) Tj" % escaped(word))
                at += advance(word) + gap
            down += PITCH
    ops += ["ET", "Q"]
    return ops


def content():
    ops = frame(72, 720, 468, SPANNING)
    ops += frame(72, 620, 210, LEFT_COLUMN)
    ops += frame(330, 620, 210, RIGHT_COLUMN)
    return "\n".join(ops).encode("latin-1")


def main():
    write_page("scribus-columns.pdf", content(),
               b"<< /Producer (Scribus PDF Library 1.6.1) /Creator (Scribus 1.6.1) >>")


if __name__ == "__main__":
    main()
