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
import os
import re

URW = os.environ.get("URW_DIR", "/usr/share/fonts/type1/urw-base35")
SIZE = 11
LEFT, RIGHT = 72, 372
TOP, PITCH = 700, 13.5
TEXT = ("The harbour master kept a book of tides for more than forty years, and his successors "
        "continued it in the same hand and with the same columns until the *new* office opened by "
        "the station. Each page records the time of high water, the height of the tide and the "
        "state of the weather, with a short note whenever a ship came in late or a boat was lost "
        "at the mouth of the river.")
NEXT = "The books also show how the harbour changed as the river silted up."


def widths(name):
    out = {}
    for line in open(os.path.join(URW, name), encoding="latin-1"):
        m = re.match(r"C (\d+) ; WX (\d+) ;", line)
        if m and 32 <= int(m.group(1)) <= 126:
            out[int(m.group(1))] = int(m.group(2))
    return out


W = {"F1": widths("NimbusRoman-Regular.afm"), "F2": widths("NimbusRoman-Italic.afm")}


def font_of(word):
    return "F2" if word.startswith("*") else "F1"


def bare(word):
    return word.strip("*")


def advance(text, font="F1"):
    return sum(W[font][ord(c)] for c in text) * SIZE / 1000


def words_advance(words):
    space = advance(" ")
    return sum(advance(bare(w), font_of(w)) for w in words) + space * (len(words) - 1)


def lines_of(text):
    lines, line = [], []
    for word in text.split():
        if line and words_advance(line + [word]) > RIGHT - LEFT:
            lines.append(line)
            line = []
        line.append(word)
    return lines + [line]


def escaped(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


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
    stream = content()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R /F2 7 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding "
        b"/FirstChar 32 /LastChar 126 /Widths [" +
        " ".join(str(W["F1"][c]) for c in range(32, 127)).encode() + b"] >>",
        b"<< /Producer (cairo 1.16.0 \\(https://cairographics.org\\)) /Creator (AbiWord) >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Italic /Encoding /WinAnsiEncoding "
        b"/FirstChar 32 /LastChar 126 /Widths [" +
        " ".join(str(W["F2"][c]) for c in range(32, 127)).encode() + b"] >>",
    ]
    out = bytearray(b"%PDF-1.5\n%\xb5\xed\xae\xfb\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info 6 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open("cairo-trailing-spaces.pdf", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
