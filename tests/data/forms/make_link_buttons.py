#!/usr/bin/env python3
# Makes link-buttons.pdf: python3 make_link_buttons.py link-buttons.pdf
# Two push buttons that open a web address: one by a URI action, one by a script calling
# app.launchURL.
import sys

from pdf_file import write_pdf
objs = {}
def obj(n, body): objs[n] = body
def button(n, name, rect, label, action):
    x0, y0, x1, y1 = rect
    ap = n + 100
    w, h = x1 - x0, y1 - y0
    stream = f"0.85 g 0 0 {w} {h} re f 0 G 1 w 0.5 0.5 {w-1} {h-1} re S BT /Helv 11 Tf 0 g 8 {h/2-4} Td ({label}) Tj ET"
    obj(ap, f"<< /Type /XObject /Subtype /Form /BBox [0 0 {w} {h}] /Resources << /Font << /Helv 20 0 R >> >> /Length {len(stream)} >>\nstream\n{stream}\nendstream")
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T ({name}) /Rect [{x0} {y0} {x1} {y1}] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA ({label}) >> /AP << /N {ap} 0 R >> /A {action} >>")
obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots [10 0 R 11 0 R] >>")
c = "BT /Helv 18 Tf 72 740 Td (Links) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
button(10, "site", (72, 590, 212, 620), "Web site", "<< /S /URI /URI (https://example.org/site) >>")
button(11, "help", (230, 590, 370, 620), "Help", "<< /S /JavaScript /JS (app.launchURL\\(\"https://example.org/help\", true\\);) >>")
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
write_pdf(sys.argv[1], objs)
