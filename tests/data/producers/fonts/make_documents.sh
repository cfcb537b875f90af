#!/bin/sh
# Makes the font test documents of other producers: pdfTeX with bitmap (PK) Type 3 fonts, pdfTeX
# with Type 1 subsets, Simplified Chinese from LibreOffice, Chromium's composite (CID TrueType)
# fonts (make_office_export.sh makes the office export without ToUnicode). Needs texlive-latex-base (without cm-super, so
# that T1-encoded text gets bitmap fonts), libreoffice-writer-nogui, fonts-noto-cjk,
# fonts-dejavu-core, chromium and qpdf. Run from this folder; the PDFs are committed, so tests never need
# the producers.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(pwd)

cat > "$work/tex-type3-bitmap.tex" <<'TEX'
\documentclass{article}
\usepackage[T1]{fontenc}
\pagestyle{empty}
\begin{document}
V\'aclav Havel wrote plays, essays and letters. His first stories were printed in small
magazines, and the reader who turns to them today finds the same irony, the same sense
of the absurd and the same distrust of slogans that mark the later plays. Every sentence
is tested against the question whether it says something true.
\end{document}
TEX

cat > "$work/tex-type1-title.tex" <<'TEX'
\documentclass{article}
\pagestyle{empty}
\begin{document}
\section*{\textbf{Bold title of the paper}}
The survey of the lower valley began in early spring, when the river was still high and the
meadows along its banks were too wet to cross on foot. Our first task was to mark the old
boundary stones, many of which had sunk into the soft ground.
\end{document}
TEX

(cd "$work" && for f in tex-type3-bitmap tex-type1-title; do
    pdflatex -interaction=nonstopmode "$f.tex" > /dev/null
done)

cat > "$work/office-chinese.fodt" <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Noto Serif CJK SC" svg:font-family="'Noto Serif CJK SC'" style:font-family-generic="roman"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Body" style:family="paragraph">
   <style:paragraph-properties fo:text-align="justify" fo:line-height="140%"/>
   <style:text-properties style:font-name-asian="Noto Serif CJK SC" style:font-size-asian="11pt" style:language-asian="zh" style:country-asian="CN" style:font-name="Noto Serif CJK SC" fo:font-size="11pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="pm1">
   <style:page-layout-properties fo:page-width="14cm" fo:page-height="8cm" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1.5cm" fo:margin-right="1.5cm"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
 <office:body><office:text>
  <text:p text:style-name="Body">去年秋天，我们开始整理村里老水井的资料。许多水井早已被填平，有些只剩下井口的石头，还有一些被盖在新房子的院子里。我们走访了村里的老人，查阅了族谱和旧地图。</text:p>
 </office:text></office:body>
</office:document>
FODT


(cd "$work" && soffice --headless --convert-to pdf office-chinese.fodt > /dev/null 2>&1)

cat > "$work/chromium-cid.html" <<'HTML'
<!DOCTYPE html><html><head><meta charset="utf-8"><style>
@page { size: 14cm 9cm; margin: 1cm }
body { margin: 0; font: 11pt/1.5 'DejaVu Sans'; text-align: justify }
</style></head><body>
<p>The winter was long and the harbour froze twice, so the boats stayed in the sheds until
March and the nets were mended in the church hall.</p>
</body></html>
HTML
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --print-to-pdf="$work/chromium-cid.pdf" "file://$work/chromium-cid.html" > /dev/null 2>&1

# A Type 3 font with a glyph whose name no reader knows and no ToUnicode map: nothing says
# which letter that glyph is. Written by hand; qpdf gives it a correct cross-reference table.
cat > "$work/type3-unnamed-raw.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 120]
  /Resources << /Font << /T3 4 0 R >> >> /Contents 5 0 R >> endobj
4 0 obj << /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700]
  /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 1 /LastChar 3 /Widths [600 600 600]
  /Encoding << /Type /Encoding /Differences [1 /glyphone /A /B] >>
  /CharProcs << /glyphone 6 0 R /A 6 0 R /B 6 0 R >> >> endobj
5 0 obj << /Length 44 >> stream
BT /T3 12 Tf 20 60 Td <0203010203> Tj ET
endstream endobj
6 0 obj << /Length 40 >> stream
600 0 0 0 500 700 d1 50 0 400 700 re f
endstream endobj
trailer << /Root 1 0 R /Size 7 >>
%%EOF
PDF
qpdf "$work/type3-unnamed-raw.pdf" "$work/type3-unnamed.pdf" || test $? -eq 3

# A Type 3 font with a glyph whose name no reader knows and no ToUnicode map: nothing says
# which letter that glyph is. Written by hand; qpdf gives it a correct cross-reference table.
cat > "$work/type3-unnamed-raw.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 120]
  /Resources << /Font << /T3 4 0 R >> >> /Contents 5 0 R >> endobj
4 0 obj << /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700]
  /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 1 /LastChar 3 /Widths [600 600 600]
  /Encoding << /Type /Encoding /Differences [1 /glyphone /A /B] >>
  /CharProcs << /glyphone 6 0 R /A 6 0 R /B 6 0 R >> >> endobj
5 0 obj << /Length 41 >> stream
BT /T3 12 Tf 20 60 Td <0203010203> Tj ET
endstream endobj
6 0 obj << /Length 39 >> stream
600 0 0 0 500 700 d1 50 0 400 700 re f
endstream endobj
trailer << /Root 1 0 R /Size 7 >>
%%EOF
PDF
qpdf "$work/type3-unnamed-raw.pdf" "$work/type3-unnamed.pdf" || test $? -eq 3

for f in type3-unnamed tex-type3-bitmap tex-type1-title office-chinese chromium-cid; do
    cp "$work/$f.pdf" "$here/$f.pdf"
done
