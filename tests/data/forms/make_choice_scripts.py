#!/usr/bin/env python3
# Makes choice-scripts.pdf: python3 make_choice_scripts.py choice-scripts.pdf
# A drop-down whose keystroke script copies the choice into a text field, and a list box whose
# validate script writes into another text field and refuses one of its items.
import sys
objs = {}
def obj(n, body): objs[n] = body
def js(code): return f"<< /S /JavaScript /JS ({code}) >>"
def widget(n, y, h, body):
    obj(n, f"<< /Type /Annot /Subtype /Widget /Rect [72 {y} 300 {y+h}] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> {body} >>")
fields = "[10 0 R 11 0 R 12 0 R 13 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields {fields} /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots {fields} >>")
c = "BT /Helv 18 Tf 72 740 Td (Choices) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
widget(10, 690, 24, "/FT /Ch /Ff 131072 /T (size) /Opt [(S) (M) (L)] /AA << /K "
       + js("if (event.willCommit) getField('size_copy').value = 'size ' + event.value;") + " >>")
widget(11, 560, 100, "/FT /Ch /T (colour) /Opt [[(r) (Red)] [(g) (Green)] [(b) (Blue)]] /AA << /V "
       + js("if (event.value == 'b') { app.alert('no blue'); event.rc = false; } "
            "else getField('colour_note').value = 'picked ' + event.value;") + " >>")
widget(12, 520, 24, "/FT /Tx /T (size_copy)")
widget(13, 480, 24, "/FT /Tx /T (colour_note)")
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
