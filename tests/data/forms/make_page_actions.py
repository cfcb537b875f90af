#!/usr/bin/env python3
# Makes page-actions.pdf: python3 make_page_actions.py page-actions.pdf [script|launch|uri]
# Two pages. The document's opening action (a script by default) fills doc_open; page 1's open
# action counts its openings in p1; a widget on page 2 writes p2 when its page opens and p2_left
# when it is left. With "launch" or "uri" the opening action starts a program or opens an address.
import sys

from pdf_file import write_pdf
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
write_pdf(sys.argv[1], objs)
