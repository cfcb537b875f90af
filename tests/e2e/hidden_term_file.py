"""Writes a one-page PDF that names a term in every place a PDF can hold text: the page (whole,
broken at a line-end hyphen, split by kerning and over two text objects), a hidden layer, the
Info dictionary, the XMP packet, a bookmark, a comment and an attachment's name and body; with
`field`, a second page holding a text field whose value, drawn by its appearance, is the term.

    hidden_term_file.py OUT.pdf    (needs pikepdf)
"""
import pikepdf, sys
from pikepdf import Pdf, Dictionary, Name, Array, String, Stream

def make(path, term="SpiderMonkey", field=False):
    pdf = Pdf.new()
    helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                                        Encoding=Name.WinAnsiEncoding))
    hidden = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("Notes")))
    content = f"""BT /F1 12 Tf 72 720 Td (The name {term} is secret.) Tj ET
BT /F1 12 Tf 72 700 Td (Here it is broken across a line: Spi-) Tj ET
BT /F1 12 Tf 72 686 Td (derMonkey and more words follow.) Tj ET
BT /F1 12 Tf 72 660 Td [(Kerned ) (Spi) 20 (der) -15 (Monkey) ( too.)] TJ ET
BT /F1 12 Tf 72 640 Td (Two objects: Spider) Tj ET
BT /F1 12 Tf 177.4 640 Td (Monkey end.) Tj ET
/OC /L0 BDC BT /F1 12 Tf 72 600 Td (Layer text {term} hidden.) Tj ET EMC
"""
    page = pdf.add_blank_page(page_size=(612, 792))
    page.obj.Resources = Dictionary(Font=Dictionary(F1=helv), Properties=Dictionary(L0=hidden))
    page.obj.Contents = pdf.make_stream(content.encode("latin-1"))
    pdf.Root.OCProperties = Dictionary(OCGs=Array([hidden]),
                                       D=Dictionary(ON=Array([]), OFF=Array([hidden]), Order=Array([hidden])))
    pdf.docinfo[Name.Author] = term
    pdf.docinfo[Name.Title] = f"Notes on {term}"
    with pdf.open_metadata(set_pikepdf_as_editor=False) as meta:
        meta["dc:creator"] = [term]
    # A bookmark, a comment and an attachment that each name the term.
    with pdf.open_outline() as outline:
        outline.root.append(pikepdf.OutlineItem(f"About {term}", 0))
    note = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Text, Rect=Array([400, 400, 420, 420]),
                                        Contents=String(f"Ask {term} about it"), T=String("Reviewer")))
    page.obj.Annots = Array([note])
    pdf.attachments[f"{term}.txt"] = pikepdf.AttachedFileSpec(pdf, f"{term} is written here too.\n".encode(),
                                                              filename=f"{term}.txt")
    if field:
        second = pdf.add_blank_page(page_size=(612, 792))
        second.obj.Resources = Dictionary(Font=Dictionary(F1=helv))
        second.obj.Contents = pdf.make_stream(b"BT /F1 12 Tf 72 720 Td (A form page.) Tj ET")
        look = pdf.make_stream(f"/Tx BMC BT /F1 12 Tf 2 6 Td ({term}) Tj ET EMC".encode("latin-1"))
        look.Type, look.Subtype = Name.XObject, Name.Form
        look.BBox = Array([0, 0, 228, 24])
        look.Resources = Dictionary(Font=Dictionary(F1=helv))
        widget = pdf.make_indirect(Dictionary(
            Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String("codename"), V=String(term),
            Rect=Array([72, 660, 300, 684]), F=4, P=second.obj, DA=String("/F1 12 Tf 0 g"),
            AP=Dictionary(N=look)))
        second.obj.Annots = Array([widget])
        pdf.Root.AcroForm = Dictionary(Fields=Array([widget]), DA=String("/F1 12 Tf 0 g"),
                                       DR=Dictionary(Font=Dictionary(F1=helv)))
    pdf.save(path)

if __name__ == "__main__":
    make(sys.argv[1])
