#!/usr/bin/env python3
# Makes form-scripts.pdf: python3 make_form_scripts.py form-scripts.pdf
# Two inputs and a total computed by a calculate script through a document-level function, a
# field whose validate script refuses large values, and two JavaScript buttons.
import sys

from pdf_file import write_pdf
objs = {}
def obj(n, body): objs[n] = body
def js(code): return f"<< /S /JavaScript /JS ({code}) >>"
def text(n, name, y, extra=""):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Tx /T ({name}) /Rect [72 {y} 300 {y+24}] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >>{extra} >>")
def button(n, name, x, label, code):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T ({name}) /Rect [{x} 420 {x+120} 450] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA ({label}) /BG [0.85 0.85 0.85] >> /A {js(code)} >>")
fields = "[10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /Names << /JavaScript << /Names [(helpers) 30 0 R] >> >> /AcroForm << /Fields {fields} /CO [12 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots {fields} >>")
c = "BT /Helv 18 Tf 72 740 Td (Order) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
text(10, "qty", 690, " /V (2)")
text(11, "price", 650, " /V (3)")
text(12, "total", 610, " /V (6) /Ff 1 /AA << /C " + js("event.value = lineTotal()") + " >>")
text(13, "limit", 570, " /AA << /V " + js("if (Number(event.value) > 100) { app.alert('at most 100'); event.rc = false; }") + " >>")
button(14, "hello", 72, "Hello", "app.alert('Hello from the form'); getField('qty').value = 4;")
button(15, "clear", 210, "Clear", "resetForm(['qty']); app.alert('cleared');")
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
obj(30, js("function lineTotal() { return Number(getField('qty').value) * Number(getField('price').value); }"))
write_pdf(sys.argv[1], objs)
