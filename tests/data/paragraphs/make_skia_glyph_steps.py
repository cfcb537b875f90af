#!/usr/bin/python3
"""Makes skia-glyph-steps.pdf: a US Letter page as an older Chromium printed it (Skia/PDF m125).

What sets it apart from the pages newer Chromium prints (chromium-sidebar.pdf):
  - the page content starts with a bare y flip, `1 0 0 -1 0 792 cm`, and each text object is
    drawn in CSS pixels under its own `q .75 0 0 .75 0 0 cm`;
  - every line is a text object of its own whose matrix flips y back, `1 0 0 -1 x y Tm`, and every
    glyph after its first is placed with a relative `dx 0 Td` and shown alone, the space glyph too;
  - fonts are CID TrueType subsets (Identity-H, CIDToGIDMap Identity, the face's own glyph ids,
    /W arrays, ToUnicode) of an Arial-like sans (Liberation Sans) and a Georgia-like serif
    (DejaVu Serif) for the headings;
  - the body is justified as a browser does it: the extra room of a line goes to its word spaces,
    so the step after a space glyph is its advance plus the line's share; pairs are kerned, so a
    step may be shorter than the glyph's advance;
  - an inline bold span, an italic span and an underlined link (drawn as a filled rectangle
    under its words, with a link annotation) break a line into several text objects, each
    starting with its own matrix.

skia-word-gaps.pdf is the same kind of page in the form Skia writes when the page's text came
with no space glyphs at all: every glyph is shown alone with a `dx 0 Td` from the previous
glyph's origin, and a word gap is only a larger step (no space glyph, none in the ToUnicode
maps); the subsets renumber their glyph ids; glyph advances are whole CSS pixels, as a browser
with hinted metrics lays them out, and a justified line's extra room is spread over its gaps in
fractions of a pixel; the body is two justified paragraphs (one with a bold word, an italic
span and a link) and a ragged one.

Needs python3-fonttools, fonts-liberation2 (or LIBERATION_DIR pointing at its TTFs) and
fonts-dejavu-core. Run from this folder; the PDF is committed, so tests never need them."""
import io
import os
import re
import struct
import zlib

from fontTools import subset
from fontTools.ttLib import TTFont

LIBERATION = os.environ.get("LIBERATION_DIR", "/usr/share/fonts/truetype/liberation2")
DEJAVU = "/usr/share/fonts/truetype/dejavu"
FACES = {  # resource name: (file, PostScript name, descriptor flags)
    "F1": (LIBERATION + "/LiberationSans-Regular.ttf", "LiberationSans", 4),
    "F2": (LIBERATION + "/LiberationSans-Bold.ttf", "LiberationSans-Bold", 4),
    "F3": (LIBERATION + "/LiberationSans-Italic.ttf", "LiberationSans-Italic", 68),
    "F4": (DEJAVU + "/DejaVuSerif-Bold.ttf", "DejaVuSerif-Bold", 6),
}
PAGE_W, PAGE_H = 612, 792
PX = 0.75  # a CSS pixel in points
LEFT, RIGHT = 72, 540
BODY_SIZE = 12
LINE_HEIGHT = 13.796875  # Chromium's "normal" for the sans at 16 px, in points
PARAGRAPH_GAP = 12
LINK_COLOR = "0 0 .93333 rg"
URL = "https://example.org/harbour/records"

# A paragraph is a list of spans: (text, face, is link).
DOCUMENT = [
    ("heading", "Records of the Western Harbour"),
    ("para", [
        ("Twelve volumes of the harbour records survive from the years before the war. "
         "They list every vessel that tied up at the western quay, its cargo, its master "
         "and the dues it paid, and they were kept with care by a succession of clerks whose "
         "handwriting changes every few years. Taken together, they tell us how trade along "
         "the coast rose and fell over more than a century.", "F1", False)]),
    ("para", [
        ("The early volumes are the hardest to read. Their ink has faded to a pale brown and "
         "the clerks used abbreviations that nobody now remembers, yet they are also the most ", "F1", False),
        ("valuable", "F2", False),
        (", because they record the small coastal boats that later volumes leave out. A "
         "transcription of the first four volumes, made by volunteers over two winters, is "
         "kept in the reading room and may be ", "F1", False),
        ("consulted online", "F1", True),
        (" by anyone who asks.", "F1", False)]),
    ("heading", "Volunteers and Visitors"),
    ("para", [
        ("Work on the later volumes goes on every Tuesday. Volunteers are welcome whether or not "
         "they have read old hands before; the reading room keeps a guide to the commonest "
         "abbreviations, and the ", "F1", False),
        ("Friends of the Harbour", "F3", False),
        (" meet afterwards to compare what they have found. Yesterday a visitor from the "
         "valley traced her family back four generations to a boatman named in the records.",
         "F1", False)]),
]

GAPS_DOCUMENT = [
    ("heading", "Dredging the Inner Basin"),
    ("para", [
        ("Every spring the harbour board sends a dredger into the inner basin, where silt from "
         "the river settles against the old quay. The work takes about three weeks and is done "
         "at night, when the tide is high and the fishing boats are out, so that the channel is "
         "clear again before the summer traffic begins. Records of each season are kept in the "
         "board's office beside the harbour master's logs.", "F1", False)]),
    ("para", [
        ("The board's engineers measure the depth of the channel at forty marked places before "
         "and after the work, and their figures are ", "F1", False),
        ("printed", "F2", False),
        (" each autumn in the annual report. In the ", "F1", False),
        ("wettest years", "F3", False),
        (" the river brings down twice the usual load, and the dredger must return in the "
         "autumn to finish the channel. The reports of the last twenty years may be ", "F1", False),
        ("read online", "F1", True),
        (" or in the office.", "F1", False)]),
    ("heading", "Notes for Visiting Skippers"),
    ("ragged", [
        ("Skippers who plan to enter the basin during the dredging season should call the "
         "harbour office on the working channel before they pass the outer light. The office "
         "will tell them which berths are free and where the dredger is working that night, "
         "and will warn them of any buoys that have been moved since the charts were printed.",
         "F1", False)]),
]

FONTS = {name: TTFont(path) for name, (path, _, _) in FACES.items()}


def upem(face):
    return FONTS[face]["head"].unitsPerEm


def glyph_id(face, char):
    font = FONTS[face]
    return font.getGlyphID(font.getBestCmap()[ord(char)])


def advance(face, gid):
    font = FONTS[face]
    return font["hmtx"][font.getGlyphName(gid)][0] / upem(face)


def pair_kerning(face):
    """Pair adjustments of the face's GPOS kern feature (pair lists and class pairs), in em."""
    font = FONTS[face]
    pairs = {}
    if "GPOS" not in font:
        return pairs
    table = font["GPOS"].table
    lookups = set()
    for record in table.FeatureList.FeatureRecord:
        if record.FeatureTag == "kern":
            lookups.update(record.Feature.LookupListIndex)
    for index in sorted(lookups):
        lookup = table.LookupList.Lookup[index]
        subtables = lookup.SubTable
        if lookup.LookupType == 9:
            subtables = [s.ExtSubTable for s in subtables]
        for st in subtables:
            if getattr(st, "LookupType", 2) != 2:
                continue
            if st.Format == 1:
                for first, pair_set in zip(st.Coverage.glyphs, st.PairSet):
                    for record in pair_set.PairValueRecord:
                        value = getattr(record.Value1, "XAdvance", 0) if record.Value1 else 0
                        pairs.setdefault((first, record.SecondGlyph), value)
            elif st.Format == 2:
                classes1 = st.ClassDef1.classDefs
                classes2 = st.ClassDef2.classDefs
                for first in st.Coverage.glyphs:
                    c1 = classes1.get(first, 0)
                    for second, c2 in classes2.items():
                        record = st.Class1Record[c1].Class2Record[c2]
                        value = getattr(record.Value1, "XAdvance", 0) if record.Value1 else 0
                        if value:
                            pairs.setdefault((first, second), value)
    return {k: v / upem(face) for k, v in pairs.items()}


KERNING = {name: pair_kerning(name) for name in FACES}
USED = {name: set() for name in FACES}


ROUNDED = False  # advances in whole CSS pixels, as hinted metrics give them
GAPS = False  # no space glyph shown: a word gap is only the step over it


def shaped(face, text, size):
    """[(gid, char, step)]: each glyph with the distance to the next one's origin, kerned."""
    font = FONTS[face]
    out = []
    for i, ch in enumerate(text):
        gid = glyph_id(face, ch)
        if not (GAPS and ch == " "):
            USED[face].add((gid, ch))
        step = advance(face, gid)
        if i + 1 < len(text):
            right = font.getGlyphName(glyph_id(face, text[i + 1]))
            step += KERNING[face].get((font.getGlyphName(gid), right), 0)
        step *= size
        if ROUNDED:
            step = round(step / PX) * PX
        out.append((gid, ch, step))
    return out


def fmt(value):
    """A number as Skia writes it: up to eight significant digits, no trailing zeros."""
    text = "%.8g" % value
    if "e" in text:
        text = "%.6f" % value
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text.startswith("0."):
        text = text[1:]
    elif text.startswith("-0."):
        text = "-" + text[2:]
    return text or "0"


def words_of(spans):
    """The paragraph cut at its spaces into pieces: (text, face, link), spaces kept at the end."""
    pieces = []
    for text, face, link in spans:
        start = 0
        for i, ch in enumerate(text):
            if ch == " ":
                pieces.append((text[start:i + 1], face, link))
                start = i + 1
        if start < len(text):
            pieces.append((text[start:], face, link))
    # Glue pieces with no space between them (a span ending inside a word) into one word.
    words = []
    for piece in pieces:
        if words and not words[-1][-1][0].endswith(" "):
            words[-1].append(piece)
        else:
            words.append([piece])
    return words


def width(pieces, size, trailing_space):
    total = 0.0
    for i, (text, face, _) in enumerate(pieces):
        body = text if trailing_space or i + 1 < len(pieces) else text.rstrip(" ")
        total += sum(step for _, _, step in shaped(face, body, size))
    return total


def lines_of(spans, size, measure):
    lines, current = [], []
    for word in words_of(spans):
        trial = current + [word]
        flat = [p for w in trial for p in w]
        if current and width(flat, size, False) > measure:
            lines.append(current)
            current = [word]
        else:
            current = trial
    lines.append(current)
    return lines


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def fmt32(value):
    """A single float as Skia writes it: the fewest digits that read back as the same float."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, value)
        if f32(float(text)) == value:
            return fmt(float(text))
    return fmt(value)


RENUMBERED = False  # the subsets number their glyphs afresh; the content names the new ids
NEW_GIDS = {}  # face: {old gid: new gid}, known once the subsets are made


def gid_text(face, gid):
    if RENUMBERED:
        return "{%s:%d}" % (face, gid)  # filled in after subsetting
    return "%04x" % gid


class Page:
    def __init__(self):
        self.ops = ["1 0 0 -1 0 %d cm" % PAGE_H, "q", "/G1 gs"]
        self.links = []
        self.mcid = 0

    def run(self, face, size, x, y, glyphs, color):
        """One text object in CSS pixels under the page's 3/4 scale: its matrix at the first
        glyph (x, y in points), then a step before each other glyph."""
        px = 1 / PX
        self.ops.append("q %s 0 0 %s 0 0 cm" % (fmt(PX), fmt(PX)))
        self.ops.append(color)
        self.ops.append("BT")
        self.ops.append("/%s %s Tf" % (face, fmt(size * px)))
        self.ops.append("1 0 0 -1 %s %s Tm" % (fmt(x * px), fmt(y * px)))
        if GAPS:
            self.glyphs_at_positions(face, glyphs)
        else:
            pending = None
            for gid, _, step in glyphs:
                if pending is not None:
                    self.ops.append("%s 0 Td <%s> Tj" % (fmt(pending * px), gid_text(face, gid)))
                else:
                    self.ops.append("<%s> Tj" % gid_text(face, gid))
                pending = step
        self.ops.append("ET")
        self.ops.append("Q")

    def glyphs_at_positions(self, face, glyphs):
        """The drawn glyphs as Skia places them from the positions it is given (single floats,
        from the run's origin): a step from the last glyph's origin before each, the first
        too when it doesn't stand at the origin (a run that starts with a space)."""
        position, last = f32(0), f32(0)
        for gid, ch, step in glyphs:
            if ch != " ":
                move = f32(position - last)
                if move != 0 or last != 0:
                    self.ops.append("%s 0 Td <%s> Tj" % (fmt32(move), gid_text(face, gid)))
                else:
                    self.ops.append("<%s> Tj" % gid_text(face, gid))
                last = position
            position = f32(position + f32(step / PX))

    def marked(self, tag):
        self.ops.append("/%s <</MCID %d >>BDC" % (tag, self.mcid))
        self.mcid += 1

    def paragraph(self, spans, top, justify=True):
        """The paragraph's lines from `top`; the extra room of each line but the last goes to its
        word spaces when justified."""
        lines = lines_of(spans, BODY_SIZE, RIGHT - LEFT)
        ascent = FONTS["F1"]["hhea"].ascent / upem("F1") * BODY_SIZE
        self.marked("P")
        y = top
        for number, line in enumerate(lines):
            baseline = y + (LINE_HEIGHT - BODY_SIZE * 1.149) / 2 + ascent
            pieces = [p for w in line for p in w]
            last = number + 1 == len(lines)
            # The line's last space isn't drawn: the browser hangs it past the edge.
            text_pieces = list(pieces)
            t, f, l = text_pieces[-1]
            text_pieces[-1] = (t.rstrip(" "), f, l)
            spaces = sum(t.count(" ") for t, _, _ in text_pieces)
            extra = 0.0
            if justify and not last and spaces:
                extra = (RIGHT - LEFT - width(text_pieces, BODY_SIZE, True)) / spaces
            x = LEFT
            # Consecutive pieces of one face and kind are one text object.
            runs = []
            for text, face, link in text_pieces:
                if runs and runs[-1][1] == face and runs[-1][2] == link:
                    runs[-1][0] += text
                else:
                    runs.append([text, face, link])
            for text, face, link in runs:
                if not text:
                    continue
                glyphs = []
                for gid, ch, step in shaped(face, text, BODY_SIZE):
                    glyphs.append((gid, ch, step + extra if ch == " " else step))
                run_width = sum(step for _, _, step in glyphs)
                self.run(face, BODY_SIZE, x, baseline, glyphs,
                         LINK_COLOR if link else "0 0 0 rg")
                if link:
                    drawn = run_width - (glyphs[-1][2] - advance(face, glyphs[-1][0]) * BODY_SIZE)
                    self.ops.append("%s %s %s %s re f" % (
                        fmt(x), fmt(baseline + 1.1), fmt(drawn), fmt(.8)))
                    self.links.append((x, PAGE_H - (y + LINE_HEIGHT), x + drawn, PAGE_H - y))
                x += run_width
            y += LINE_HEIGHT
        self.ops.append("EMC")
        return y

    def heading(self, text, top, size=18):
        font = FONTS["F4"]
        ascent = font["hhea"].ascent / upem("F4") * size
        self.marked("H2")
        self.run("F4", size, LEFT, top + ascent, shaped("F4", text, size), "0 0 0 rg")
        self.ops.append("EMC")
        return top + size * 1.164


def font_objects(face, first_object):
    """The Type 0 font, its CID font, descriptor, program and ToUnicode map, numbered from
    first_object; returns (objects, reference to the Type 0 font)."""
    path, ps_name, flags = FACES[face]
    tag = "ABCDEF"[list(FACES).index(face)] + "AAAAA"
    name = "%s+%s" % (tag, ps_name)
    used = sorted(USED[face])
    options = subset.Options()
    options.retain_gids = not RENUMBERED
    options.notdef_outline = True
    options.layout_features = []
    options.name_IDs = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM", "DSIG", "hdmx", "VDMX", "LTSH"]
    program = TTFont(path, recalcTimestamp=False)  # the same bytes on every run
    subsetter = subset.Subsetter(options)
    subsetter.populate(gids=[0] + [gid for gid, _ in used])
    subsetter.subset(program)
    buffer = io.BytesIO()
    program.save(buffer)
    data = buffer.getvalue()
    packed = zlib.compress(data)
    order = {name: index for index, name in enumerate(program.getGlyphOrder())}
    original = FONTS[face].getGlyphOrder()
    NEW_GIDS[face] = {gid: order[original[gid]] if RENUMBERED else gid for gid, _ in used}
    NEW_GIDS[face][0] = 0
    # /W and ToUnicode name the glyphs by their new ids, with the widths of the old ones.
    old_of = {NEW_GIDS[face][gid]: gid for gid, _ in used}
    old_of[0] = 0
    used = sorted((NEW_GIDS[face][gid], ch) for gid, ch in used)

    units = upem(face)
    head = FONTS[face]["head"]
    hhea = FONTS[face]["hhea"]
    os2 = FONTS[face]["OS/2"]
    # /W: a width array for each stretch of neighbouring glyph ids, as Skia groups them.
    widths = {0: advance(face, 0) * 1000}
    for gid, _ in used:
        widths[gid] = advance(face, old_of[gid]) * 1000
    groups, last = [], None
    for gid in sorted(widths):
        if last is not None and gid == last + 1:
            groups[-1][1].append(widths[gid])
        else:
            groups.append((gid, [widths[gid]]))
        last = gid
    w_array = " ".join("%d [%s]" % (start, " ".join(fmt(w) for w in ws)) for start, ws in groups)

    cmap_lines = ["/CIDInit /ProcSet findresource begin", "12 dict begin", "begincmap",
                  "/CIDSystemInfo", "<<  /Registry (Adobe)", "/Ordering (UCS)", "/Supplement 0",
                  ">> def", "/CMapName /Adobe-Identity-UCS def", "/CMapType 2 def",
                  "1 begincodespacerange", "<0000> <FFFF>", "endcodespacerange"]
    mapped = sorted({gid: ch for gid, ch in used}.items())
    for i in range(0, len(mapped), 100):
        chunk = mapped[i:i + 100]
        cmap_lines.append("%d beginbfchar" % len(chunk))
        cmap_lines += ["<%04X> <%04X>" % (gid, ord(ch)) for gid, ch in chunk]
        cmap_lines.append("endbfchar")
    cmap_lines += ["endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end"]
    cmap = zlib.compress("\n".join(cmap_lines).encode())

    n = first_object
    scale = 1000 / units
    objects = [
        b"<< /Type /Font /Subtype /Type0 /BaseFont /%s /Encoding /Identity-H "
        b"/DescendantFonts [%d 0 R] /ToUnicode %d 0 R >>" % (name.encode(), n + 1, n + 4),
        b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /%s /CIDSystemInfo << /Registry (Adobe) "
        b"/Ordering (Identity) /Supplement 0 >> /FontDescriptor %d 0 R /CIDToGIDMap /Identity "
        b"/DW 0 /W [%s] >>" % (name.encode(), n + 2, w_array.encode()),
        b"<< /Type /FontDescriptor /FontName /%s /Flags %d /FontBBox [%s] /ItalicAngle %s "
        b"/Ascent %s /Descent %s /CapHeight %s /StemV %s /FontFile2 %d 0 R >>" % (
            name.encode(), flags,
            " ".join(fmt(v * scale) for v in (head.xMin, head.yMin, head.xMax, head.yMax)).encode(),
            fmt(FONTS[face]["post"].italicAngle).encode(),
            fmt(hhea.ascent * scale).encode(), fmt(hhea.descent * scale).encode(),
            fmt(getattr(os2, "sCapHeight", 0) * scale).encode(),
            b"91.796875" if "Bold" in ps_name else b"45.898438", n + 3),
        b"<< /Length %d /Length1 %d /Filter /FlateDecode >>\nstream\n%s\nendstream"
        % (len(packed), len(data), packed),
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n%s\nendstream" % (len(cmap), cmap),
    ]
    return objects, n


def write(document, file_name):
    for face in FACES:
        USED[face] = set()
    page = Page()
    top = 72.0
    for kind, body in document:
        if kind == "heading":
            top = page.heading(body, top) + 6
        else:
            top = page.paragraph(body, top, justify=kind == "para") + PARAGRAPH_GAP
    page.ops.append("Q")

    # 1 catalog, 2 pages, 3 page, 4 content, 5 graphics state, 6 info, 7.. links, then fonts.
    objects = [None] * 6
    annots = []
    for rect in page.links:
        annots.append(len(objects) + 1)
        objects.append(b"<< /Type /Annot /Subtype /Link /F 4 /Border [0 0 0] /Rect [%s] "
                       b"/A << /Type /Action /S /URI /URI (%s) >> >>"
                       % (" ".join(fmt(v) for v in rect).encode(), URL.encode()))
    font_refs = []
    for face in FACES:
        objs, number = font_objects(face, len(objects) + 1)
        objects += objs
        font_refs.append(b"/%s %d 0 R" % (face.encode(), number))
    text = re.sub(r"\{(F\d):(\d+)\}",
                  lambda m: "%04x" % NEW_GIDS[m.group(1)][int(m.group(2))], "\n".join(page.ops))
    content = zlib.compress((text + "\n").encode())
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[1] = b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    objects[2] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << "
                  b"/ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /ExtGState << /G1 5 0 R >> "
                  b"/Font << %s >> >> /Annots [%s] /Contents 4 0 R >>" % (
                      PAGE_W, PAGE_H, b" ".join(font_refs),
                      b" ".join(b"%d 0 R" % a for a in annots)))
    objects[3] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n%s\nendstream" % (
        len(content), content)
    objects[4] = b"<< /Type /ExtGState /ca 1 /BM /Normal >>"
    objects[5] = (b"<< /Creator (Mozilla/5.0 \\(X11; Linux x86_64\\) AppleWebKit/537.36 \\(KHTML, "
                  b"like Gecko\\) HeadlessChrome/125.0.6422.141 Safari/537.36) "
                  b"/Producer (Skia/PDF m125) /CreationDate (D:20240612093000+00'00') "
                  b"/ModDate (D:20240612093000+00'00') >>")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info 6 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(file_name, "wb") as f:
        f.write(out)


write(DOCUMENT, "skia-glyph-steps.pdf")
ROUNDED = GAPS = RENUMBERED = True
write(GAPS_DOCUMENT, "skia-word-gaps.pdf")
