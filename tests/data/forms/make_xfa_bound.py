#!/usr/bin/env python3
# Makes xfa-bound.pdf: python3 make_xfa_bound.py xfa-bound.pdf
# A static XFA form whose page subform is bound to no data (bind match="none"), so its fields'
# values live directly under the record, where the data already holds empty nodes for them; a
# third field is itself bound to nothing and keeps its value in the field alone. The AcroForm
# fields are named by their SOM expressions, as static forms name them.
import sys
template = """<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">
<subform name="form1" layout="tb"><pageSet><pageArea name="Sheet"><contentArea w="8.5in" h="11in"/></pageArea></pageSet>
<subform name="Page1" layout="tb"><bind match="none"/>
<field name="YY_FECHA" w="2in" h="0.3in"/>
<field name="Nombre" w="2in" h="0.3in"/>
<field name="Nota" w="2in" h="0.3in"><bind match="none"/></field>
</subform></subform></template>"""
datasets = """<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data><form1><YY_FECHA/><Nombre/></form1></xfa:data></xfa:datasets>"""
objs = {}
def obj(n, body): objs[n] = body
def stream(n, text):
    data = text.encode("utf-8")
    objs[n] = f"<< /Length {len(data)} >>\nstream\n".encode("latin-1") + data + b"\nendstream"
def text(n, name, y):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Tx /T ({name}) /Rect [72 {y} 288 {y+22}] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> >>")
fields = "[10 0 R 11 0 R 12 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields {fields} /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> /XFA [(xdp:xdp) 32 0 R (template) 30 0 R (datasets) 31 0 R (</xdp:xdp>) 33 0 R] >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots {fields} >>")
c = "BT /Helv 18 Tf 72 740 Td (Solicitud) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
text(10, "form1[0].Page1[0].YY_FECHA[0]", 690)
text(11, "form1[0].Page1[0].Nombre[0]", 650)
text(12, "form1[0].Page1[0].Nota[0]", 610)
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
stream(30, template)
stream(31, datasets)
stream(32, '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">')
stream(33, '</xdp:xdp>')
out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
offsets = {}
for n in sorted(objs):
    offsets[n] = len(out)
    body = objs[n] if isinstance(objs[n], bytes) else objs[n].encode("latin-1")
    out += f"{n} 0 obj\n".encode() + body + b"\nendobj\n"
size = max(objs) + 1
xref = len(out)
out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
for n in range(1, size):
    out += (f"{offsets[n]:010d} 00000 n \n" if n in offsets else "0000000000 65535 f \n").encode()
out += f"trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
