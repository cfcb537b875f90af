#!/usr/bin/env python3
# Makes choice-scripts.pdf: python3 make_choice_scripts.py choice-scripts.pdf
# A drop-down whose keystroke script copies the choice into a text field, and a list box whose
# validate script writes into another text field and refuses one of its items; the list's
# keystroke script writes what it was given (and the document's author) into a third.
import sys

from pdf_file import write_pdf
objs = {}
def obj(n, body): objs[n] = body
def js(code): return f"<< /S /JavaScript /JS ({code}) >>"
def widget(n, y, h, body):
    obj(n, f"<< /Type /Annot /Subtype /Widget /Rect [72 {y} 300 {y+h}] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> {body} >>")
fields = "[10 0 R 11 0 R 12 0 R 13 0 R 14 0 R]"
obj(1, f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields {fields} /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 20 0 R >> >> >> >>")
obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
obj(3, f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /Helv 20 0 R >> >> /Contents 5 0 R /Annots {fields} >>")
c = "BT /Helv 18 Tf 72 740 Td (Choices) Tj ET"
obj(5, f"<< /Length {len(c)} >>\nstream\n{c}\nendstream")
widget(10, 690, 24, "/FT /Ch /Ff 131072 /T (size) /Opt [(S) (M) (L)] /AA << /K "
       + js("if (event.willCommit) getField('size_copy').value = 'size ' + event.value;") + " >>")
widget(11, 560, 100, "/FT /Ch /T (colour) /Opt [[(r) (Red)] [(g) (Green)] [(b) (Blue)]] /AA << /V "
       + js("if (event.value == 'b') { app.alert('no blue'); event.rc = false; } "
            "else getField('colour_note').value = 'picked ' + event.value;")
       + " /K " + js("getField('colour_keys').value = 'change=' + event.change + ',changeEx=' + "
                     "event.changeEx + ',value=' + event.value + ',authors=' + this.info.authors;")
       + " >>")
widget(12, 520, 24, "/FT /Tx /T (size_copy)")
widget(13, 480, 24, "/FT /Tx /T (colour_note)")
widget(14, 440, 24, "/FT /Tx /T (colour_keys)")
obj(30, "<< /Author (Ann Author) /Title (Choices) >>")
obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
write_pdf(sys.argv[1], objs, info=30)
