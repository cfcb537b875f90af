#!/bin/sh
# Writes print-layers.pdf for the printing tests: one page with a word outside any layer, a word
# and a form in a layer shown on screen and off in print (its /Usage /Print /PrintState /OFF,
# applied by the Print event of /AS), and a word in a layer hidden on screen and on in print;
# a printing magenta square comment in each of the two layers (rows 400-440 and 300-340).
#     tests/data/print/print_layers.sh
set -e
cd "$(dirname "$0")"
cat > print-layers.raw.pdf <<'PDF'
%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R
  /OCProperties << /OCGs [5 0 R 6 0 R]
    /D << /Name (Default) /BaseState /ON /OFF [6 0 R] /Order [5 0 R 6 0 R]
          /AS [<< /Event /View /OCGs [5 0 R 6 0 R] /Category [/View] >>
               << /Event /Print /OCGs [5 0 R 6 0 R] /Category [/Print] >>] >> >> >>
endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
  /Resources << /Font << /F1 7 0 R >> /Properties << /Screen 5 0 R /Paper 6 0 R >>
                /XObject << /Fm 8 0 R >> >>
  /Annots [9 0 R 10 0 R] >>
endobj
4 0 obj << >> stream
BT /F1 24 Tf 72 700 Td (Always) Tj ET
/OC /Screen BDC BT /F1 24 Tf 72 650 Td (ScreenOnly) Tj ET EMC
/OC /Paper BDC BT /F1 24 Tf 72 600 Td (PaperOnly) Tj ET EMC
q 1 0 0 1 72 500 cm /Fm Do Q
endstream
endobj
5 0 obj << /Type /OCG /Name (Screen only)
  /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> >> >>
endobj
6 0 obj << /Type /OCG /Name (Paper only)
  /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> >> >>
endobj
7 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
8 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 300 40] /OC 5 0 R
  /Resources << /Font << /F1 7 0 R >> >> >> stream
BT /F1 24 Tf 0 10 Td (FormOnScreen) Tj ET
endstream
endobj
9 0 obj << /Type /Annot /Subtype /Square /Rect [72 400 272 440] /F 4 /OC 5 0 R /C [1 0 1]
  /AP << /N 11 0 R >> >>
endobj
10 0 obj << /Type /Annot /Subtype /Square /Rect [72 300 272 340] /F 4 /OC 6 0 R /C [1 0 1]
  /AP << /N 11 0 R >> >>
endobj
11 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 200 40] >> stream
1 0 1 rg 0 0 200 40 re f
endstream
endobj
trailer << /Root 1 0 R /Size 12 >>
%%EOF
PDF
# qpdf writes the lengths and the cross-reference table.
qpdf --object-streams=disable --compress-streams=n print-layers.raw.pdf print-layers.pdf 2>/dev/null ||
    test $? -eq 3
rm print-layers.raw.pdf
