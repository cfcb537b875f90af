#!/usr/bin/env python3
# Makes xfa-scripts.pdf: python3 make_xfa_scripts.py xfa-scripts.pdf
# A static XFA form: quantity, price and a total computed by a FormCalc calculate script; a
# button whose FormCalc click script sets the quantity and shows a message, one that adds a row
# to a repeated subform, one that resets the data, and one whose JavaScript click script sets
# the price and shows a message. The price's JavaScript exit script keeps it at most 100, and
# a field without a widget is stamped by its initialize script when the form opens. A FormCalc
# validate script with its own message fails for a negative quantity, a JavaScript one without a
# message for the price 13. The AcroForm fields are named by their SOM expressions, as static
# forms name them.
import sys

from pdf_file import write_pdf
template = """<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">
<subform name="form1" layout="tb"><pageSet><pageArea name="Page1"><contentArea w="8.5in" h="11in"/></pageArea></pageSet>
<field name="qty" w="2in" h="0.3in"><ui><numericEdit/></ui><value><float/></value>
<validate><script contentType="application/x-formcalc">qty >= 0</script><message><text name="nullTest">Enter a quantity</text><text name="scriptTest">Quantity cannot be negative</text></message></validate></field>
<field name="price" w="2in" h="0.3in"><ui><numericEdit/></ui><value><float/></value>
<event activity="exit"><script contentType="application/x-javascript">if (this.rawValue > 100) this.rawValue = 100;</script></event>
<validate><script contentType="application/x-javascript">this.rawValue != 13</script></validate></field>
<field name="stamp" w="2in" h="0.3in"><event activity="initialize"><script contentType="application/x-javascript">if (this.isNull) this.rawValue = "ready";</script></event></field>
<field name="total" w="2in" h="0.3in"><ui><numericEdit/></ui><value><float/></value>
<calculate><script contentType="application/x-formcalc">qty * price</script></calculate></field>
<field name="go" w="1in" h="0.3in"><ui><button/></ui>
<event activity="click"><script contentType="application/x-formcalc">qty.rawValue = 4
xfa.host.messageBox("Set four")</script></event></field>
<field name="more" w="1in" h="0.3in"><ui><button/></ui>
<event activity="click"><script>_row.addInstance(1)</script></event></field>
<field name="clear" w="1in" h="0.3in"><ui><button/></ui>
<event activity="click"><script>xfa.host.resetData()</script></event></field>
<field name="js" w="1in" h="0.3in"><ui><button/></ui>
<event activity="click"><script contentType="application/x-javascript">price.rawValue = qty.rawValue + 3;
xfa.host.messageBox("Price " + price.rawValue + " for " + this.name);</script></event></field>
<subform name="row"><occur max="-1"/><field name="item" w="2in" h="0.3in"/></subform>
</subform></template>"""
datasets = """<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data><form1><qty>2</qty><price>3</price><total>6</total><row><item>pen</item></row></form1></xfa:data></xfa:datasets>"""
objs = {}
def obj(n, body): objs[n] = body
def stream(n, text):
    data = text.encode("utf-8")
    objs[n] = f"<< /Length {len(data)} >>\nstream\n".encode("latin-1") + data + b"\nendstream"
def text(n, name, y, value):
    obj(n, f"<< /Type /Annot /Subtype /Widget /FT /Tx /T ({name}) /V ({value}) /Rect [72 {y} 216 {y+22}] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> >>")
fields = "[10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields {fields} /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> /XFA [(xdp:xdp) 32 0 R (template) 30 0 R (datasets) 31 0 R (</xdp:xdp>) 33 0 R] >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots {fields} >>")
c = "BT /Helv 18 Tf 72 740 Td (Order) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
text(10, "form1[0].qty[0]", 690, "2")
text(11, "form1[0].price[0]", 650, "3")
text(12, "form1[0].total[0]", 610, "6")
obj(13, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (form1[0].go[0]) /Rect [72 560 180 590] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA (Go) /BG [0.85 0.85 0.85] >> >>")
obj(14, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (form1[0].more[0]) /Rect [200 560 300 590] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA (More) /BG [0.85 0.85 0.85] >> >>")
obj(15, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (form1[0].clear[0]) /Rect [320 560 420 590] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA (Clear) /BG [0.85 0.85 0.85] >> >>")
text(16, "form1[0].row[0].item[0]", 520, "pen")
obj(17, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (form1[0].js[0]) /Rect [440 560 540 590] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) /MK << /CA (Price) /BG [0.85 0.85 0.85] >> >>")
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
stream(30, template)
stream(31, datasets)
stream(32, '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">')
stream(33, '</xdp:xdp>')
write_pdf(sys.argv[1], objs)
