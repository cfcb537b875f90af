"""What the paragraph fixture makers share: a page of Times-Roman and Times-Italic (the standard
faces, not embedded) set with the URW clones' widths, its line breaking, and the writing of the
one-page file around a content stream.

Needs fonts-urw-base35 (or URW_DIR naming its folder of AFM files)."""
import os
import re

URW = os.environ.get("URW_DIR", "/usr/share/fonts/type1/urw-base35")
SIZE = 11
LEFT, RIGHT = 72, 372
TOP, PITCH = 700, 13.5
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


def write_page(path, stream, info, resources=b""):
    """Writes a one-page PDF drawing `stream` with F1 = Times-Roman and F2 = Times-Italic; `info`
    is the file's Info dictionary, `resources` further entries of the page's resources."""
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R /F2 7 0 R >>" + (b" " + resources if resources else b"") +
        b" >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding "
        b"/FirstChar 32 /LastChar 126 /Widths [" +
        " ".join(str(W["F1"][c]) for c in range(32, 127)).encode() + b"] >>",
        info,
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
    with open(path, "wb") as f:
        f.write(out)
