#!/bin/sh
# Makes gs-highlight-group.pdf: a paragraph of Times-Roman (not embedded, to stay small) whose
# words "great storm" are highlighted as a highlighting package writes it through Ghostscript:
# a yellow rectangle in a transparency group (a form XObject with /Group /S /Transparency,
# multiplied at 0.6 opacity) painted after, and so over, the text.
# Needs ghostscript. Run from this folder: sh make-highlight-group.sh
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/highlight.ps" <<'PS'
%!PS-Adobe-3.0
%%BoundingBox: 0 0 612 792
<< /PageSize [612 792] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
/lines [
 (The harbour master kept a ledger of every ship that entered the bay, with the)
 (name of its captain, the cargo it carried and the day it left again. Most of)
 (the entries are brief, but in the winter of the great storm he wrote whole)
 (pages about the boats that sheltered behind the breakwater and the crews who)
 (slept in the warehouses along the quay until the weather turned at last.)
] def
/y 700 def
lines { 72 y moveto show /y y 13.6 sub def } forall
% The highlight over "great storm" on the third line, baseline 672.8.
(the entries are brief, but in the winter of the ) stringwidth pop 72 add /hx exch def
(great storm) stringwidth pop /hw exch def
/hy 672.8 2.5 sub def
<< /Subtype /Group /Isolated false /Knockout false >> hx hy hx hw add hy 12 add
  .begintransparencygroup
/Multiply .setblendmode
0.6 .setfillconstantalpha
1 1 0 setrgbcolor
hx hy hw 12 rectfill
.endtransparencygroup
showpage
PS
gs -q -dNOPAUSE -dBATCH -dSAFER -dALLOWPSTRANSPARENCY -sDEVICE=pdfwrite \
   -o gs-highlight-group.pdf "$work/highlight.ps"
