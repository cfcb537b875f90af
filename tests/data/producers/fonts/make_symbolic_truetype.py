#!/usr/bin/python3
"""Makes symbolic-*.pdf: one paragraph in a symbolic TrueType subset (/Flags 4) that names no
encoding and has no ToUnicode map, as office converters and print drivers write them; each file
gives its program another character map, so a reader finds the letters (or not) another way:

  symbolic-symbol-cmap.pdf   a (3,0) symbol map at U+F0xx and glyph names
  symbolic-mac-cmap.pdf      a (1,0) Macintosh map only, no glyph names (post format 3)
  symbolic-unicode-cmap.pdf  a (3,1) Unicode map only, no glyph names
  symbolic-unnamed.pdf       a (3,0) symbol map and no glyph names: nothing says which letters

Needs python3-fonttools and fonts-dejavu-core. Run from this folder; the PDFs are committed."""
import io
import zlib

from fontTools import subset
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

LINES = ["Quarterly sales rose along the northern routes",
         "while the older depots held their margins and",
         "the board expects the same pattern to continue."]
VARIANTS = {  # file: (character map, keeps glyph names)
    "symbol-cmap": ("symbol", True),
    "mac-cmap": ("mac", False),
    "unicode-cmap": ("unicode", False),
    "unnamed": ("symbol", False),
}


def program(kind, names):
    """The subset program and the /Widths of codes 32 to 122."""
    options = subset.Options()
    options.glyph_names = True
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in set("".join(LINES))])
    subsetter.subset(font)
    glyphs = font.getBestCmap()
    table = CmapSubtable.newSubtable(0 if kind == "mac" else 4)
    table.platformID, table.platEncID, table.language = {
        "symbol": (3, 0, 0), "mac": (1, 0, 0), "unicode": (3, 1, 0)}[kind]
    table.cmap = {(0xF000 + u if kind == "symbol" else u): g for u, g in glyphs.items()}
    cmap = newTable("cmap")
    cmap.tableVersion = 0
    cmap.tables = [table]
    font["cmap"] = cmap
    if not names:
        font["post"].formatType = 3.0
    upem = font["head"].unitsPerEm
    widths = [round(font["hmtx"][glyphs[c]][0] * 1000 / upem) if c in glyphs else 0
              for c in range(32, 123)]
    out = io.BytesIO()
    font.save(out)
    return out.getvalue(), widths


def document(kind, names):
    data, widths = program(kind, names)
    content = "BT /F1 11 Tf 14 TL 20 100 Td\n" + "".join(
        "(%s) Tj T*\n" % line for line in LINES) + "ET\n"
    packed = zlib.compress(data)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 130] "
        b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        b"<< /Length %d >>\nstream\n%sendstream" % (len(content), content.encode()),
        b"<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 "
        b"/LastChar 122 /Widths [%s] /FontDescriptor 6 0 R >>" % " ".join(map(str, widths)).encode(),
        b"<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 4 "
        b"/FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 /Ascent 928 /Descent -236 "
        b"/CapHeight 729 /StemV 80 /FontFile2 7 0 R >>",
        b"<< /Length %d /Length1 %d /Filter /FlateDecode >>\nstream\n%s\nendstream"
        % (len(packed), len(data), packed),
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return bytes(out)


for name, (kind, names) in VARIANTS.items():
    with open("symbolic-%s.pdf" % name, "wb") as f:
        f.write(document(kind, names))
