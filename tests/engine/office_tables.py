"""What an office file's reader finds, in the order the file holds it: tables and paragraphs.

usage: office_tables.py FILE.(docx|html|pptx|rtf) -> prints "pictures N", then each table as
"table" and its rows, a row's cells between "|", and each paragraph that holds text, runs of
white space as one space

Word files are read by python-docx (the body's paragraphs and tables in order), web pages and
slides by lxml (a slide's shapes in the order it draws them), RTF files by LibreOffice, which
writes them again as Word files for python-docx (their pictures are counted there too).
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
    out = []
    for child in body.iterchildren():
        if child.tag == qn("w:p"):
            out.append(squeezed("".join(t.text or "" for t in child.iter(qn("w:t")))))
        elif child.tag == qn("w:tbl"):
            out.append("table")
            for row in child.iter(qn("w:tr")):
                cells = ["".join(t.text or "" for t in c.iter(qn("w:t"))) for c in row.iter(qn("w:tc"))]
                out.append("|".join(squeezed(c) for c in cells))
    return len(body.findall(".//" + qn("pic:pic"))), out


def html(path):
    import lxml.html
    root = lxml.html.parse(path).getroot()
    out = []
    for element in root.iter("p", "h1", "h2", "h3", "li", "table"):
        if element.tag == "table":
            out.append("table")
            for row in element.iter("tr"):
                out.append("|".join(squeezed(c.text_content()) for c in row if c.tag in ("td", "th")))
        elif not any(a.tag == "table" for a in element.iterancestors()):
            out.append(squeezed(element.text_content()))
    return len(root.xpath("//img")), out


def pptx(path):
    from lxml import etree
    a = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    p = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    pictures, out = 0, []
    with zipfile.ZipFile(path) as z:
        slides = sorted((n for n in z.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n)),
                        key=lambda n: int(re.search(r"\d+", n).group()))
        for name in slides:
            tree = etree.fromstring(z.read(name)).find(".//" + p + "spTree")
            for shape in tree:
                if shape.tag == p + "pic":
                    pictures += 1
                elif shape.tag == p + "graphicFrame":
                    for table in shape.iter(a + "tbl"):
                        out.append("table")
                        for row in table.iter(a + "tr"):
                            out.append("|".join(squeezed("".join(t.text or "" for t in c.iter(a + "t")))
                                                for c in row.iter(a + "tc")))
                elif shape.tag == p + "sp":
                    out += [squeezed("".join(t.text or "" for t in q.iter(a + "t")))
                            for q in shape.iter(a + "p")]
    return pictures, out


def rtf(path):
    if not shutil.which("soffice"):
        raise ImportError("soffice")
    home = tempfile.mkdtemp()
    try:
        subprocess.run(["soffice", "-env:UserInstallation=file://" + home + "/profile", "--headless",
                        "--convert-to", "docx:MS Word 2007 XML", "--outdir", home, path],
                       env=dict(os.environ, HOME=home), capture_output=True, check=True)
        return docx(os.path.join(home, os.path.splitext(os.path.basename(path))[0] + ".docx"))
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    path = sys.argv[1]
    read = {".docx": docx, ".html": html, ".pptx": pptx, ".rtf": rtf}[os.path.splitext(path)[1]]
    try:
        pictures, items = read(path)
    except ImportError as missing:
        print("missing", missing.name)
        return
    print("pictures", pictures)
    for item in items:
        if item:
            print(item)


main()
