#!/usr/bin/python3
"""Makes two pages of body text in Times with a line plot drawn as a plotting library writes one,
its axes, ticks, grid and curve as paths, its tick figures and axis titles as text, the y axis
title ("Deflection (mm)") turned upright by a text matrix of a quarter turn (`0 1 -1 0 x y Tm`).
The plot stands beside the second paragraph, to the right of its column; a caption under it.
plot-upright-label.pdf: a short, wide plot whose title runs past the axes' height, 4 pt left of
the tick figures; plot-upright-label-apart.pdf: a taller plot whose title stands an em (9 pt) off
them, as some plotting programs set it.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files). Run from this folder; the PDF
is committed, so tests never need it."""
from times_page import LEFT, PITCH, SIZE, TOP, advance, escaped, lines_of, write_page
import times_page

FIRST = ("The beams of the old pier were tested again after the winter storms, each loaded at its "
         "middle in steps of one kilonewton while a dial gauge under it read how far it bent. The "
         "oak beams bent less than the pine ones at every step and came back straight when the "
         "load was taken off.")
SECOND = ("The plot beside this paragraph gives the deflection of one oak beam against the load. "
          "The curve is nearly straight up to six kilonewtons, where the beam begins to give more "
          "for each step, and it stays below two millimetres at the largest load of the test. "
          "The pine beams bent about half as much again at the same loads, and two of them kept a "
          "small bend after the test, which the engineers noted in the book of the pier.")
THIRD = ("The engineers advised that the pine beams be replaced at the next repair of the pier, "
         "starting with the two that kept their bend, and that the oak ones be tested again in "
         "five years.")
TICK = 9  # the plot's type size
# The axes' box, right of the text column, and the gap between the tick figures and the y title.
AX0, AX1 = 430, 560
AY0, AY1 = 480, 600
PAD = 4
STEPS = 4  # of the y axis


def text_at(x, y, text, size=SIZE, turned=False):
    matrix = "0 1 -1 0" if turned else "1 0 0 1"
    return "BT /F1 %g Tf %s %.2f %.2f Tm (%s) Tj ET" % (size, matrix, x, y, escaped(text))


def paragraph(text, y, right):
    times_page.RIGHT = right
    ops = []
    for words in lines_of(text):
        ops.append(text_at(LEFT, y, " ".join(words)))
        y -= PITCH
    return ops, y


def plot():
    ops = ["q 0.8 g 0.8 G 0.5 w"]
    # The grid, then the frame, the ticks (outward, 3.5 pt) and the curve.
    for i in range(1, STEPS + 1):
        y = AY0 + i * (AY1 - AY0) / STEPS
        ops.append("%.2f %.2f m %.2f %.2f l S" % (AX0, y, AX1, y))
    ops.append("Q q 0 G 0.8 w %d %d %d %d re S" % (AX0, AY0, AX1 - AX0, AY1 - AY0))
    for i in range(6):
        x = AX0 + i * (AX1 - AX0) / 5
        ops.append("%.2f %d m %.2f %.1f l S" % (x, AY0, x, AY0 - 3.5))
    for i in range(STEPS + 1):
        y = AY0 + i * (AY1 - AY0) / STEPS
        ops.append("%d %.2f m %.1f %.2f l S" % (AX0, y, AX0 - 3.5, y))
    points = [(load, 0.18 * load + 0.012 * max(load - 6, 0) ** 2.2) for load in range(0, 11)]
    path = ["%.2f %.2f %s" % (AX0 + load / 10 * (AX1 - AX0), AY0 + d / 2 * (AY1 - AY0),
                              "m" if n == 0 else "l") for n, (load, d) in enumerate(points)]
    ops.append("0 0 0.7 RG 1.5 w " + " ".join(path) + " S Q")
    # Tick figures, 3.5 pt past the ticks, and the axis titles a pad further out.
    for i in range(6):
        label = str(2 * i)
        x = AX0 + i * (AX1 - AX0) / 5 - advance(label) * TICK / SIZE / 2
        ops.append(text_at(x, AY0 - 7 - TICK * 0.75, label, TICK))
    widest = 0
    for i in range(STEPS + 1):
        label = "%.1f" % (2 * i / STEPS)
        width = advance(label) * TICK / SIZE
        widest = max(widest, width)
        ops.append(text_at(AX0 - 7 - width, AY0 + i * (AY1 - AY0) / STEPS - TICK * 0.33, label, TICK))
    title = "Load (kN)"
    ops.append(text_at((AX0 + AX1) / 2 - advance(title) * TICK / SIZE / 2,
                       AY0 - 7 - TICK * 0.75 - 4 - TICK, title, TICK))
    title = "Deflection (mm)"
    # Turned a quarter: the baseline runs up the page, the glyphs' tops face left.
    ops.append(text_at(AX0 - 7 - widest - PAD - TICK * 0.22, (AY0 + AY1) / 2 - advance(title) * TICK / SIZE / 2,
                       title, TICK, turned=True))
    caption = "Figure 1: Deflection of an oak beam."
    ops.append(text_at((AX0 + AX1) / 2 - advance(caption) * TICK / SIZE / 2, AY0 - 48, caption, TICK))
    return ops


def content():
    ops, y = paragraph(FIRST, TOP, 540)
    more, y = paragraph(SECOND, y - PITCH, 372)
    ops += more
    more, y = paragraph(THIRD, min(y, AY0 - 60) - PITCH, 540)
    ops += more
    return "\n".join(ops + plot()).encode("latin-1")


def main():
    global AY0, AY1, PAD, STEPS
    for name, (AY0, AY1, PAD, STEPS) in {"plot-upright-label.pdf": (550, 590, 4, 2),
                                          "plot-upright-label-apart.pdf": (480, 600, 9, 4)}.items():
        write_page(name, content(), b"<< /Producer (hand-written plot page) >>")


if __name__ == "__main__":
    main()
