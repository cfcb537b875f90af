#!/usr/bin/env python3
# Makes calculated-total.pdf: python3 make_calculated_total.py calculated-total.pdf
# Two numbers and their sum: the total is an editable field with a calculate script and a number
# format, so its stored appearance ("$ 3.00") differs from its value ("3").
import sys

from pdf_file import write_pdf
objs = {}
def obj(n, body): objs[n] = body
def js(code): return f"<< /S /JavaScript /JS ({code}) >>"
def text(n, name, y, extra=""):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Tx /T ({name}) /Rect [72 {y} 300 {y+24}] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >>{extra} >>")
fields = "[10 0 R 11 0 R 12 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields {fields} /CO [12 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots {fields} >>")
c = "BT /Helv 18 Tf 72 740 Td (Sum) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
text(10, "first", 690, " /V (1)")
text(11, "second", 650, " /V (2)")
text(12, "total", 610, " /V (3) /AA << /C " + js("event.value = Number(getField('first').value) + Number(getField('second').value)")
     + " /F " + js('AFNumber_Format(2, 0, 0, 0, \\"$ \\", true)') + " >>")
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
write_pdf(sys.argv[1], objs)
