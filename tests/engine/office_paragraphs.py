"""The paragraphs an office file's reader finds, one per line, and the pictures it holds.

usage: office_paragraphs.py FILE.(docx|html|pptx|rtf) -> prints "pictures N", then each
paragraph's text with runs of white space as one space (empty paragraphs left out)

Word files are read by python-docx: every paragraph of the document, also those inside text
boxes (a turned line is written as a text box, which a reader still shows among the body).
Web pages by lxml: the text of each paragraph, heading and list item. Slides by lxml from each
slide's part: each text paragraph of its shapes. RTF files are turned into text by LibreOffice,
which writes one paragraph a line (pictures are not counted there).
Prints "missing READER" when the reader is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile


def squeezed(text):
    return re.sub(r"\s+", " ", text).strip()


def docx(path):
    import docx as reader
    from docx.oxml.ns import qn
    body = reader.Document(path).element.body
    # Each text of a paragraph's own: a text box's paragraphs sit inside the paragraph that
    # anchors it and count as paragraphs of their own.
    texts = {}
    for t in body.iter(qn("w:t")):
        p = t.getparent()
        while p is not None and p.tag != qn("w:p"):
            p = p.getparent()
        texts[p] = texts.get(p, "") + (t.text or "")
    vml = "{urn:schemas-microsoft-com:vml}imagedata"
    pictures = len(body.findall(".//" + qn("pic:pic"))) + len(body.findall(".//" + vml))
    return pictures, [texts.get(p, "") for p in body.iter(qn("w:p"))]


def html(path):
    import lxml.html
    root = lxml.html.parse(path).getroot()
    blocks = root.xpath("//p | //h1 | //h2 | //h3 | //li | //td")
    return len(root.xpath("//img")), [b.text_content() for b in blocks]


PRESENTATION = "{http://schemas.openxmlformats.org/presentationml/2006/main}"


def pptx(path):
    from lxml import etree
    a = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    pictures, texts = 0, []
    with zipfile.ZipFile(path) as z:
        slides = sorted((n for n in z.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n)),
                        key=lambda n: int(re.search(r"\d+", n).group()))
        for name in slides:
            root = etree.fromstring(z.read(name))
            pictures += len(root.findall(".//" + PRESENTATION + "pic"))
            texts += ["".join(t.text or "" for t in p.iter(a + "t")) for p in root.iter(a + "p")]
    return pictures, texts


def rtf(path):
    if not shutil.which("soffice"):
        raise ImportError("soffice")
    home = tempfile.mkdtemp()
    try:
        subprocess.run(["soffice", "-env:UserInstallation=file://" + home + "/profile", "--headless",
                        "--convert-to", "txt:Text (encoded):UTF8", "--outdir", home, path],
                       env=dict(os.environ, HOME=home), capture_output=True, check=True)
        name = os.path.splitext(os.path.basename(path))[0] + ".txt"
        with open(os.path.join(home, name), encoding="utf-8-sig") as f:
            return 0, f.read().split("\n")
    finally:
        shutil.rmtree(home, ignore_errors=True)


READERS = {".docx": docx, ".html": html, ".pptx": pptx, ".rtf": rtf}

try:
    pictures, texts = READERS[os.path.splitext(sys.argv[1])[1]](sys.argv[1])
except ImportError as missing:
    print("missing", missing.name if hasattr(missing, "name") and missing.name else missing)
    sys.exit(0)
print("pictures", pictures)
for text in texts:
    if squeezed(text):
        print(squeezed(text))
