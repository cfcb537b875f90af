#!/usr/bin/env python3
# Makes page-actions.pdf: python3 make_page_actions.py page-actions.pdf [script|launch|uri]
# Two pages. The document's opening action (a script by default) fills doc_open; page 1's open
# action counts its openings in p1; a widget on page 2 writes p2 when its page opens and p2_left
# when it is left. With "launch" or "uri" the opening action starts a program or opens an address.
import sys
objs = {}
def obj(n, body): objs[n] = body
def js(code): return f"<< /S /JavaScript /JS ({code}) >>"
def widget(n, page, y, body):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [72 {y} 300 {y+24}] /P {page} 0 R /F 4 "
           f"/DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> {body} >>")
kind = sys.argv[2] if len(sys.argv) > 2 else "script"
opening = {
    "script": js("getField('doc_open').value = 'yes';"),
    "launch": "<< /S /Launch /F (/bin/sh) >>",
    "uri": "<< /S /URI /URI (https://example.org/welcome) >>",
}[kind]
fields = "[10 0 R 11 0 R 12 0 R 13 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /OpenAction {opening} /AcroForm << /Fields {fields} "
       "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> "
       "/Contents 5 0 R /Annots [10 0 R 11 0 R] /AA << /O "
       + js("var f = getField('p1'); f.value = Number(f.value) + 1;") + " >> >>")
obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> "
       "/Contents 6 0 R /Annots [12 0 R 13 0 R] >>")
for n, text in ((5, "Page one"), (6, "Page two")):
    c = f"BT /Helv 18 Tf 72 740 Td ({text}) Tj ET"
    obj(n, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
widget(10, 3, 690, "/T (doc_open)")
widget(11, 3, 650, "/T (p1)")
widget(12, 4, 690, "/T (p2) /AA << /PO " + js("getField('p2').value = 'shown';")
       + " /PC " + js("getField('p2_left').value = 'left';") + " >>")
widget(13, 4, 650, "/T (p2_left)")
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
offsets = {}
for n in sorted(objs):
    offsets[n] = len(out)
    out += f"{n} 0 obj\n{objs[n]}\nendobj\n".encode("latin-1")
size = max(objs) + 1
xref = len(out)
out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
for n in range(1, size):
    out += (f"{offsets[n]:010d} 00000 n \n" if n in offsets else "0000000000 65535 f \n").encode()
out += f"trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
