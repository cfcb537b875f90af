#!/usr/bin/python3
"""Makes context-expansion.pdf: a justified paragraph written the way LuaTeX writes ConTeXt's
font expansion (`\\setupalign[hz]`): the expansion is chosen glyph by glyph, so a line holds runs
of several horizontal scales, and each change of scale starts a new Tm at the run's place on the
line, its scale the run's expansion (0.985 to 1.02); the words of a run are one TJ, their gaps
moves in that scaled space. The face is the standard Times-Roman (not embedded) with the URW
clone's widths.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files). Run from this folder; the PDF
is committed, so tests never need it."""
from times_page import LEFT, PITCH, RIGHT, SIZE, TOP, advance, escaped, lines_of, write_page

TEXT = ("The weir below the mill was rebuilt in the dry summer, when the river ran so low that "
        "the masons could walk across its bed, and the miller kept a careful account of every "
        "load of stone the carts brought down from the quarry on the hill. His book shows the "
        "wages of the masons, the price of the lime and the days the work stood still for rain, "
        "and it ends with a note that the new weir held through the floods of the next winter.")
NEXT = "The book is kept in the parish chest with the registers."

# The expansion of each line's runs in turn: letters the font stretches more set apart from
# those it stretches less, as the expansion vector chooses them.
SCALES = [(1.02, 1.01), (0.985, 0.995), (1.015, 1.005), (0.99, 1.0), (1.01, 1.02), (1.0,)]


def runs_of(words, scales):
    """The line's words split into runs of about three words, each run given its scale in turn."""
    out = []
    for start in range(0, len(words), 3):
        out.append((words[start:start + 3], scales[len(out) % len(scales)]))
    return out


def line(words, y, scales, justified):
    runs = runs_of(words, scales)
    natural = sum(advance(w) * s for piece, s in runs for w in piece)
    gaps = len(words) - 1
    gap = (RIGHT - LEFT - natural) / gaps if justified and gaps else advance(" ")
    ops, x = [], float(LEFT)
    for piece, scale in runs:
        ops.append("%g 0 0 1 %.3f %.2f Tm" % (scale, x, y))
        items = []
        for i, word in enumerate(piece):
            items.append("(%s)" % escaped(word))
            if i + 1 < len(piece):
                items.append("%.3f" % (-gap / scale * 1000 / SIZE))
        ops.append("[%s] TJ" % " ".join(items))
        x += sum(advance(w) * scale for w in piece) + gap * len(piece)
    return ops


def content():
    ops = ["BT", "/F1 %d Tf" % SIZE]
    y = TOP
    lines = lines_of(TEXT)
    for n, words in enumerate(lines):
        ops += line(words, y, SCALES[n % len(SCALES)], n + 1 < len(lines))
        y -= PITCH
    y -= PITCH
    ops += line(NEXT.split(), y, (1.0,), False)
    ops.append("ET")
    return "\n".join(ops).encode("latin-1")


def main():
    write_page("context-expansion.pdf", content(),
               b"<< /Producer (LuaTeX-1.16.0) /Creator (ConTeXt - 2023.02.07 18:13) >>")


if __name__ == "__main__":
    main()
