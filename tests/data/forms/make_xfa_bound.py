#!/usr/bin/env python3
# Makes xfa-bound.pdf: python3 make_xfa_bound.py xfa-bound.pdf
# A static XFA form whose page subform is bound to no data (bind match="none"), so its fields'
# values live directly under the record, where the data already holds empty nodes for them; a
# third field is itself bound to nothing and keeps its value in the field alone. The AcroForm
# fields are named by their SOM expressions, as static forms name them.
import sys

from pdf_file import write_pdf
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
write_pdf(sys.argv[1], objs)
