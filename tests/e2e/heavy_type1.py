"""A Type 1 font of as many glyphs as asked (each a box), and a page whose first paragraph is set
in it: the hostile case of a page font far larger than the few glyphs a page shows, whose
paragraph takes seconds to read and to set."""

import string


def _encrypt(plain, key):
    out = bytearray()
    r = key
    for p in b"\0\0\0\0" + plain:
        c = p ^ (r >> 8)
        r = ((c + r) * 52845 + 22719) & 0xFFFF
        out.append(c)
    return bytes(out)


def _number(v):
    if -107 <= v <= 107:
        return bytes([v + 139])
    if 108 <= v <= 1131:
        v -= 108
        return bytes([(v >> 8) + 247, v & 0xFF])
    if -1131 <= v <= -108:
        v = -v - 108
        return bytes([(v >> 8) + 251, v & 0xFF])
    return b"\xff" + (v & 0xFFFFFFFF).to_bytes(4, "big")


def _box(width, height):
    s = _number(0) + _number(width) + b"\x0d"           # hsbw
    s += _number(50) + _number(0) + b"\x15"             # rmoveto
    s += _number(width - 100) + _number(0) + b"\x05"    # rlineto
    s += _number(0) + _number(height) + b"\x05"
    s += _number(100 - width) + _number(0) + b"\x05"
    return s + b"\x09\x0e"                              # closepath endchar


def _blank(width):
    return _number(0) + _number(width) + b"\x0d\x0e"


def type1_program(glyphs):
    """The letters under their standard names, space, then g1, g2, ... up to `glyphs` in all:
    the program's bytes and its clear and binary lengths."""
    names = [".notdef"] + list(string.ascii_uppercase) + list(string.ascii_lowercase) + ["space"]
    names += [f"g{i}" for i in range(1, glyphs - len(names) + 1)]
    clear = (b"%!PS-AdobeFont-1.0: ManyGlyphs 001\n11 dict begin\n/FontName /ManyGlyphs def\n"
             b"/FontType 1 def\n/PaintType 0 def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
             b"/FontBBox {0 0 600 700} readonly def\n/Encoding StandardEncoding def\n"
             b"currentdict end\ncurrentfile eexec\n")
    private = bytearray(
        b"dup /Private 8 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
        b"/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n"
        b"/MinFeature {16 16} def\n/password 5839 def\n/BlueValues [] def\n/Subrs 0 array\n")
    private += b"2 index /CharStrings %d dict dup begin\n" % len(names)
    for i, name in enumerate(names):
        width = 250 if name == "space" else 400 + (i % 7) * 30
        charstring = _encrypt(_blank(width) if i == 0 or name == "space" else _box(width, 700), 4330)
        private += b"/%s %d RD " % (name.encode(), len(charstring)) + charstring + b" ND\n"
    private += (b"end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n"
                b"mark currentfile closefile\n")
    binary = _encrypt(bytes(private), 55665)
    return clear + binary, len(clear), len(binary)


def heavy_page_objects(glyphs, heavy_line, plain_line):
    """The objects of a one-page PDF (for write_pdf): `heavy_line` at 24 points in the font of
    `glyphs` glyphs near the top, `plain_line` in 14-point Helvetica halfway down."""
    program, clear, binary = type1_program(glyphs)
    widths = b" ".join(b"250" if c == 32 else b"500" for c in range(32, 127))
    content = (b"BT /F1 24 Tf 72 700 Td (%s) Tj ET\nBT /F2 14 Tf 72 400 Td (%s) Tj ET\n"
               % (heavy_line.encode(), plain_line.encode()))
    return [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R /F2 8 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /ManyGlyphs /FirstChar 32 /LastChar 126 "
        b"/Widths [" + widths + b"] /FontDescriptor 6 0 R >>",
        b"<< /Type /FontDescriptor /FontName /ManyGlyphs /Flags 32 /FontBBox [0 0 600 700] "
        b"/ItalicAngle 0 /Ascent 700 /Descent 0 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>",
        b"<< /Length %d /Length1 %d /Length2 %d /Length3 0 >>\nstream\n" % (len(program), clear, binary)
        + program + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
