#!/usr/bin/env python3
# Makes drawn-form.pdf: python3 make_drawn_form.py drawn-form.pdf
# Page 1 draws a form with paths and labels it with text; page 2 shows the same rules and boxes
# as a picture (2 pixels a point, no text); page 3 is page 2 turned a quarter. Pages 1 and 2
# already have one text field on their "Email" rule.
import sys
import zlib

from pdf_file import write_pdf

W, H = 612, 792
RULES = [(160, 698, 400), (160, 658, 400), (110, 458, 250), (160, 418, 400)]  # x0, y, x1
BOXES = [(160, 590, 300, 40), (160, 500, 12, 12)] + [(160 + 15 * i, 540, 15, 20) for i in range(6)]
LABELS = [(72, 740, 16, "Application form"), (72, 700, 11, "First name:"),
          (72, 660, 11, "Last name:"), (72, 605, 11, "Address"), (72, 545, 11, "Zip code"),
          (178, 502, 11, "Subscribe"), (72, 460, 11, "Phone ______________"),
          (72, 420, 11, "Email:")]

drawn = "0 G 1 w\n"
drawn += "".join(f"{x0} {y} m {x1} {y} l S\n" for x0, y, x1 in RULES[:2] + RULES[3:])
drawn += "".join(f"{x} {y} {w} {h} re S\n" for x, y, w, h in BOXES)
drawn += "".join(f"BT /Helv {s} Tf {x} {y} Td ({t}) Tj ET\n" for x, y, s, t in LABELS)

# The picture: 1-point strokes as 2-pixel bands, centred on the drawn lines.
S = 2
pw, ph = W * S, H * S
pixels = bytearray(b"\xff" * (pw * ph))
def band(x0, y0, x1, y1):  # points, y up
    for row in range(int((H - y1) * S), int((H - y0) * S)):
        pixels[row * pw + int(x0 * S):row * pw + int(x1 * S)] = b"\x00" * (int(x1 * S) - int(x0 * S))
for x0, y, x1 in RULES:
    band(x0, y - 0.5, x1, y + 0.5)
for x, y, w, h in BOXES:
    band(x - 0.5, y - 0.5, x + w + 0.5, y + 0.5)
    band(x - 0.5, y + h - 0.5, x + w + 0.5, y + h + 0.5)
    band(x - 0.5, y - 0.5, x + 0.5, y + h + 0.5)
    band(x + w - 0.5, y - 0.5, x + w + 0.5, y + h + 0.5)
image = zlib.compress(bytes(pixels), 9)
scan = f"q {W} 0 0 {H} 0 0 cm /Im1 Do Q\n"

objs = {}
def obj(n, body): objs[n] = body
def stream(dict_entries, data):
    return f"<< {dict_entries} /Length {len(data)} >>\nstream\n".encode("latin-1") + data + b"\nendstream"
def widget(n, name, page):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Tx /T ({name}) /Rect [160 420 400 436] /P {page} 0 R /F 4 /DA (/Helv 11 Tf 0 g) >>")
obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R] /DA (/Helv 11 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 8 0 R] /Count 3 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {W} {H}] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots [10 0 R] >>")
obj(4, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {W} {H}] /Resources << /XObject << /Im1 7 0 R >> >> /Contents 6 0 R /Annots [11 0 R] >>")
obj(8, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {W} {H}] /Rotate 90 /Resources << /XObject << /Im1 7 0 R >> >> /Contents 6 0 R >>")
obj(5, stream("", drawn.encode("latin-1")))
obj(6, stream("", scan.encode("latin-1")))
obj(7, stream(f"/Type /XObject /Subtype /Image /Width {pw} /Height {ph} /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode", image))
widget(10, "email", 3)
widget(11, "email on the picture", 4)
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")

write_pdf(sys.argv[1], objs)
