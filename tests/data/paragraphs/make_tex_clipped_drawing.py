#!/usr/bin/python3
"""Writes tex-clipped-drawing.pdf: body text in Times around a figure drawn as pdfTeX writes a
TikZ picture. Left, a shaded ball (a radial shading painted with `sh` inside a circle's clip);
right of it, a small drawing of a stained zone: a scope clips a grey rectangle far larger than
the clip and hatch lines that run past it, then a brown edge along its foot and a node's white
box framed in black over the middle, its label "Stained zone" wider than half the drawing. A
caption under both.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files). Run from this folder; the PDF
is committed, so tests never need it."""
from times_page import LEFT, PITCH, SIZE, TOP, advance, escaped, lines_of, write_page

FIRST = ("The survey of the quay wall was made at low water in the spring, when the lower courses "
         "of stone stood dry for two hours. The divers had marked the worst of the damage the "
         "winter before, and the masons measured each marked stone again.")
SECOND = ("The stain reaches about a metre above the foot of the wall, where the seepage from the "
          "road behind it comes through the joints. The masons advised that the joints be raked "
          "out and pointed again before the next winter, and that the drain behind the wall be "
          "cleared.")
CM = 28.4528  # a TikZ centimetre in points
BALL = (LEFT + 40, 560)  # the ball's centre
DRAWING = (LEFT + 90, 537)  # the drawing's bottom left corner
WIDTH, HEIGHT = 3 * CM, 1.6 * CM
LABEL = "Stained zone"


def text_at(x, y, text, size=SIZE):
    return "BT /F1 %g Tf 1 0 0 1 %.3f %.3f Tm (%s) Tj ET" % (size, x, y, escaped(text))


def paragraph(text, y):
    ops = []
    for words in lines_of(text):
        ops.append(text_at(LEFT, y, " ".join(words)))
        y -= PITCH
    return ops, y


def circle(r):
    k = 0.5523 * r
    return ("%.3f 0 m %.3f %.3f %.3f %.3f 0 %.3f c %.3f %.3f %.3f %.3f %.3f 0 c "
            "%.3f %.3f %.3f %.3f 0 %.3f c %.3f %.3f %.3f %.3f %.3f 0 c h" %
            (r, r, k, k, r, r, -k, r, -r, k, -r, -r, -k, -k, -r, -r, k, -r, r, -k, r))


def ball():
    x, y = BALL
    return ["q 1 0 0 1 %.3f %.3f cm %s W n /pgfsh1 sh Q" % (x, y, circle(0.6 * CM))]


def drawing():
    x, y = DRAWING
    ops = ["q 1 0 0 1 %.3f %.3f cm" % (x, y),
           # The scope's clip, then what it cuts: a grey rectangle and hatch lines both reaching
           # a centimetre past it on every side.
           "q 0 0 %.3f %.3f re W n" % (WIDTH, HEIGHT),
           "0.75 g 0.75 G %.3f %.3f %.3f %.3f re f" % (-CM, -CM, WIDTH + 2 * CM, HEIGHT + 2 * CM),
           "0.4 G 0.4 w"]
    step = 0.25 * CM
    for i in range(-8, 16):
        x0 = i * step
        ops.append("%.3f %.3f m %.3f %.3f l S" % (x0, -0.5 * CM, x0 + HEIGHT + CM, HEIGHT + 0.5 * CM))
    ops.append("Q")
    # The brown edge (TikZ's brown is 0.75 0.5 0.25) along the zone's foot.
    ops.append("q 0.75 0.5 0.25 RG 1.2 w 0 0 m %.3f 0 l S Q" % WIDTH)
    # The node: a white box framed in black, its label centred in it.
    label = advance(LABEL) * 10 / SIZE
    pad = 3.33
    bx, by = (WIDTH - label) / 2 - pad, HEIGHT / 2 - 5 - pad
    ops.append("q 1 g 0 G 0.4 w %.3f %.3f %.3f %.3f re B Q" % (bx, by, label + 2 * pad, 10 + 2 * pad))
    ops.append("0 g " + text_at(bx + pad, by + pad + 2.2, LABEL, 10))
    ops.append("Q")
    return ops


def content():
    ops, y = paragraph(FIRST, TOP)
    ops += ball() + drawing()
    caption = "Figure 2: The buoy and the stained zone of the quay wall."
    ops.append(text_at(LEFT, DRAWING[1] - 24, caption, 9))
    more, y = paragraph(SECOND, DRAWING[1] - 24 - 2 * PITCH)
    return "\n".join(ops + more).encode("latin-1")


SHADING = (b"/Shading << /pgfsh1 << /ShadingType 3 /ColorSpace /DeviceRGB "
           b"/Coords [-5 5 0 0 0 17.07] /Extend [true true] /Function << /FunctionType 2 "
           b"/Domain [0 1] /C0 [0.85 0.9 1] /C1 [0.05 0.1 0.55] /N 1 >> >> >>")


def main():
    write_page("tex-clipped-drawing.pdf", content(),
               b"<< /Producer (pdfTeX-1.40.24) /Creator (TeX) >>", SHADING)


if __name__ == "__main__":
    main()
