#!/usr/bin/env python3
# Makes push-buttons.pdf: python3 make_push_buttons.py push-buttons.pdf
import sys

from pdf_file import write_pdf
objs = {}
def obj(n, body): objs[n] = body
def button(n, name, rect, label, action):
    a = f" /A {action}" if action else ""
    x0, y0, x1, y1 = rect
    ap = n + 100
    w, h = x1 - x0, y1 - y0
    stream = f"0.85 g 0 0 {w} {h} re f 0 G 1 w 0.5 0.5 {w-1} {h-1} re S BT /Helv 11 Tf 0 g 8 {h/2-4} Td ({label}) Tj ET"
    obj(ap, f"<< /Type /XObject /Subtype /Form /BBox [0 0 {w} {h}] /Resources << /Font << /Helv 20 0 R >> >> /Length {len(stream)} >>\nstream\n{stream}\nendstream")
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T ({name}) /Rect [{x0} {y0} {x1} {y1}] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA ({label}) >> /AP << /N {ap} 0 R >>{a} >>")
obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> /NeedAppearances true >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>")
obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 6 0 R >>")
c1 = "BT /Helv 18 Tf 72 740 Td (Order form) Tj ET BT /Helv 12 Tf 72 500 Td (The quick brown fox jumps over the lazy dog.) Tj ET"
obj(5, f"<< /Length {len(c1)} >>\nstream\n{c1}\nendstream")
c2 = "BT /Helv 18 Tf 72 740 Td (Second page) Tj ET"
obj(6, f"<< /Length {len(c2)} >>\nstream\n{c2}\nendstream")
obj(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ann) /Rect [72 690 300 714] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> >>")
obj(11, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (colour) /V (Red) /Opt [(Red) (Green) (Blue)] /Rect [72 640 300 664] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> >>")
button(12, "reset", (72, 590, 172, 620), "Reset", "<< /S /ResetForm >>")
button(13, "last", (190, 590, 290, 620), "Last page", "<< /S /Named /N /LastPage >>")
button(14, "submit", (308, 590, 408, 620), "Submit", "<< /S /SubmitForm /F << /FS /URL /F (https://example.org/submit) >> >>")
button(15, "idle", (426, 590, 526, 620), "Idle", None)
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
write_pdf(sys.argv[1], objs)
