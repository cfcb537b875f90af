#!/bin/sh
# Makes office-no-tounicode.pdf: what office converters often write for a justified paragraph. A
# symbolic subset TrueType font naming no encoding and no ToUnicode map (readers find the letters
# through the program's own character map), without a space glyph: each line's words are spread
# to the measure by TJ offsets. Ghostscript sets
# the text from PostScript; the ToUnicode map it writes is then removed. office-word-spacing.pdf
# is the same paragraph with its space glyph drawn and each line widened by word spacing (Tw), as
# other converters justify. office-glyph-offsets.pdf places every glyph by itself, as some
# converters export a left-aligned paragraph: each glyph its own string in the TJ with a tightening
# offset after it, the space glyph too, in a WinAnsi subset named "1". Needs ghostscript,
# fonts-dejavu-core and qpdf. Run from this folder; the PDF is committed.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/export.ps" <<'PS'
%!PS
<< /PageSize [396 226] >> setpagedevice
/DejaVuSans findfont 9 scalefont setfont
/measure 322 def
% [words] y gap: each word shown where it starts, the gap after it left as room (a TJ offset).
/words { /gap exch def /y exch def /x 42.5 def
  { x y moveto dup show stringwidth pop gap add x add /x exch def } forall } def
% [words] y justified: the gaps share what the words lack of the measure.
/justified { 1 index 0 exch { stringwidth pop add } forall measure exch sub
  2 index length 1 sub div words } def
[(Quarterly) (profitability) (has) (been) (moving) (steadily) (upward) (since) (the)] 190 justified
[(spring,) (driven) (by) (lower) (costs) (of) (shipping) (and) (a) (stronger) (order) (book) (in)] 179 justified
[(the) (northern) (region,) (where) (two) (new) (depots) (opened) (in) (March.) (Margins)] 168 justified
[(on) (the) (older) (routes) (held,) (and) (the) (board) (expects) (the) (same) (pattern) (to)] 157 justified
[(continue) (through) (the) (autumn) (quarter.)] 146 2.86 words
showpage
PS

cat > "$work/word-spacing.ps" <<'PS'
%!PS
<< /PageSize [396 226] >> setpagedevice
/DejaVuSans findfont 9 scalefont setfont
/measure 322 def
% (line) y justified: the line's spaces widened (widthshow, written as Tw) to fill the measure.
/justified { /y exch def /s exch def
  0 s { 32 eq { 1 add } if } forall /n exch def
  measure s stringwidth pop sub n div /gap exch def
  42.5 y moveto gap 0 32 s widthshow } def
(Quarterly profitability has been moving steadily upward since the) 190 justified
(spring, driven by lower costs of shipping and a stronger order book in) 179 justified
(the northern region, where two new depots opened in March. Margins) 168 justified
(on the older routes held, and the board expects the same pattern to) 157 justified
42.5 146 moveto (continue through the autumn quarter.) show
showpage
PS

cat > "$work/glyph-offsets.ps" <<'PS'
%!PS
<< /PageSize [396 226] >> setpagedevice
/DejaVuSans findfont 9 scalefont setfont
/seed 7 def
% The tightening after a glyph, 0.034-0.045 em: the converter's metrics are narrower than the face's.
/tighten { /seed seed 37 mul 11 add 101 mod def seed 12 mod 34 add 1000 div 9 mul } def
/glyph { ( ) dup 0 4 -1 roll put stringwidth pop tighten sub } def
% (line) y: each glyph placed by its tightened advance (xshow, written as one string per glyph and
% an offset after it), a space 0.058 em narrower than its glyph.
/placed { /y exch def /s exch def
  /dx [ s { dup 32 eq { pop ( ) stringwidth pop 0.522 sub } { glyph } ifelse } forall ] def
  42.5 y moveto s dx xshow } def
(Quarterly profitability has been moving steadily upward since the) 190 placed
(spring, driven by lower costs of shipping and a stronger order book in) 179 placed
(the northern region, where two new depots opened in March. Margins) 168 placed
(on the older routes held, and the board expects the same pattern to) 157 placed
(continue through the autumn quarter.) 146 placed
showpage
PS

# The PostScript $1 made into $2 without its ToUnicode map, $3 a sed script to run on it as well.
export_pdf() {
    gs -q -dNOPAUSE -dBATCH -sFONTPATH=/usr/share/fonts/truetype/dejavu -sDEVICE=pdfwrite \
        -sOutputFile="$work/gs.pdf" "$1"
    qpdf --qdf --object-streams=disable "$work/gs.pdf" "$work/qdf.pdf"
    sed -e '/^  \/ToUnicode [0-9]* 0 R$/d' ${3:+-f "$3"} "$work/qdf.pdf" > "$work/stripped.pdf"
    fix-qdf "$work/stripped.pdf" > "$work/fixed.pdf"
    qpdf --compress-streams=y --object-streams=generate "$work/fixed.pdf" "$2"
}

export_pdf "$work/export.ps" office-no-tounicode.pdf
export_pdf "$work/word-spacing.ps" office-word-spacing.pdf
# The font named as the converter names it, its encoding written out.
cat > "$work/name.sed" <<'SED'
s#/\(BaseFont\|FontName\) /[A-Z]*+DejaVuSans#/\1 /1#
s|^  /BaseFont /1$|&\n  /Encoding /WinAnsiEncoding|
SED
export_pdf "$work/glyph-offsets.ps" office-glyph-offsets.pdf "$work/name.sed"
