#!/bin/sh
# Makes the paragraph-editing and export test documents from the sources beside this script with the
# producers other people use: LibreOffice (two justified columns with headings, a caption and a
# list; a side table beside a column and a list item running on into the next column; a report whose 9 pt gutter is narrower than a line; a justified paragraph with underlined
# links; a justified paragraph with a bold span and a link whose lines LibreOffice ends up to
# 1.5 pt apart; two justified paragraphs with no space between, the first with an italic span
# and a footnote), groff (justified report; a -mm page whose numbered heading, in the body's
# size, stands a little above its paragraph) and Chromium (a printed page with a floating
# sidebar; one whose justified paragraphs hold links, beside a column with a picture; justified
# Japanese; a word in small caps, without and with letter spacing). The PDFs
# are committed, so tests never need these programs; run this again after changing a source.
# pdfLaTeX sets a two-column abstract in Times (Type 1 subsets), its narrow lines shrinking the
# word gaps, which it writes as TJ offsets, below the font's space, with fi and fl ligatures;
# once more without ToUnicode maps, as older pdfTeX wrote it, so that readers take the
# ligatures' text from their glyph names.
# Needs: libreoffice-writer-nogui, fonts-noto-cjk, groff, chromium, texlive-latex-base,
# texlive-pictures, texlive-fonts-recommended, ghostscript, enscript, texlive-luatex, texlive-xetex,
# texlive-latex-recommended (its OpenType font loader), fonts-hanazono, pango1.0-tools,
# weasyprint, wkhtmltopdf, python3-reportlab, ruby-asciidoctor-pdf, libreoffice-impress-nogui,
# mupdf-tools, npm, lmodern, fop, context, libhpdf-dev (Debian 12).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/two-column.fodt" >/dev/null
mv "$work/two-column.pdf" "$here/libreoffice-two-column.pdf"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/narrow-gutter-report.fodt" >/dev/null
mv "$work/narrow-gutter-report.pdf" "$here/libreoffice-narrow-gutter.pdf"
# A bulleted list whose bullet is OpenSymbol's own code U+F095, which the PDF's text keeps.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/opensymbol-bullets.fodt" >/dev/null
mv "$work/opensymbol-bullets.pdf" "$here/libreoffice-opensymbol-bullets.pdf"
# An accent TeX draws over a dotless i, set by hand (tex-accents.pdf).
/usr/bin/python3 "$here/make_tex_accents.py"
# A justified paragraph with a bold word under character highlighting: Writer paints the
# highlight as a filled rectangle ("re f*") in yellow before the word's own text object.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/harbour-highlight.fodt" >/dev/null
mv "$work/harbour-highlight.pdf" "$here/libreoffice-highlight.pdf"
# The same report in a narrow sans (needs fonts-urw-base35), whose readers' standard face is wider.
sed 's/style:font-name="Liberation Serif"/style:font-name="Nimbus Sans Narrow"/; s/<style:font-face style:name="DejaVu Serif"/<style:font-face style:name="Nimbus Sans Narrow" svg:font-family="\x27Nimbus Sans Narrow\x27"\/>&/' \
    "$here/narrow-gutter-report.fodt" > "$work/narrow-face-report.fodt"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work/narrow-face-report.fodt" >/dev/null
mv "$work/narrow-face-report.pdf" "$here/libreoffice-narrow-face.pdf"
# Two paragraphs around a diagram of LibreOffice shapes (boxes, lines, an ellipse, labels).
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/harbour-figure.fodt" >/dev/null
mv "$work/harbour-figure.pdf" "$here/libreoffice-figure.pdf"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/links.fodt" >/dev/null
mv "$work/links.pdf" "$here/libreoffice-links.pdf"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/river-survey.fodt" >/dev/null
mv "$work/river-survey.pdf" "$here/libreoffice-bold-and-link.pdf"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/library-note.fodt" >/dev/null
mv "$work/library-note.pdf" "$here/libreoffice-library-note.pdf"
# A justified paragraph opening with a drop cap three lines deep in Liberation Serif: the cap is
# drawn after the lines, which start after it beside it and where it starts below it.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/drop-cap-garden.fodt" >/dev/null
mv "$work/drop-cap-garden.pdf" "$here/libreoffice-drop-cap.pdf"
# A two-column report with a small table of numbers in the second column, beside the text of
# the first; then a bulleted list whose long item starts at the foot of the first column and
# goes on at the top of the second, and the same list numbered.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/side-table-report.fodt" >/dev/null
mv "$work/side-table-report.pdf" "$here/libreoffice-side-table.pdf"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/list-across-columns.fodt" >/dev/null
mv "$work/list-across-columns.pdf" "$here/libreoffice-list-across-columns.pdf"
sed 's/text:style-name="Bullets"/text:style-name="Numbers"/' "$here/list-across-columns.fodt" \
    > "$work/numbered-across-columns.fodt"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work/numbered-across-columns.fodt" >/dev/null
mv "$work/numbered-across-columns.pdf" "$here/libreoffice-numbered-across-columns.pdf"
# The same lists after two more lines of body text, so that the long item has a single line
# at the foot of the first column.
sed 's/and more detailed\./& Some of the books are still kept in the harbour offices, where they are read by the masters of today./' \
    "$here/list-across-columns.fodt" > "$work/list-one-line-across-columns.fodt"
sed 's/text:style-name="Bullets"/text:style-name="Numbers"/' "$work/list-one-line-across-columns.fodt" \
    > "$work/numbered-one-line-across-columns.fodt"
for name in list-one-line-across-columns numbered-one-line-across-columns; do
    HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work/$name.fodt" >/dev/null
    mv "$work/$name.pdf" "$here/libreoffice-$name.pdf"
done
# Two pages of two columns whose paragraphs open with an indent and whose list items stand flush
# with the column, the mark followed by a space: an item runs on from the foot of the first
# column at the column's edge, a paragraph from the foot of the first page onto the next, and
# one from the foot of the second page's first column into its second.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/flush-list-across-columns.fodt" >/dev/null
mv "$work/flush-list-across-columns.pdf" "$here/libreoffice-flush-list-across-columns.pdf"
# A justified French paragraph with a first-line indent, hyphenated at the soft hyphens of its
# source (so that no hyphenation dictionary is needed); LibreOffice writes each stretch between
# two break points of a line in a text object of its own.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/hamlet-french.fodt" >/dev/null
mv "$work/hamlet-french.pdf" "$here/libreoffice-french-hyphens.pdf"

# A justified Chinese paragraph in Noto Serif CJK SC (needs fonts-noto-cjk), its first line
# indented two characters, its characters set with no spaces and its lines broken between any
# two of them (closing punctuation not hung past the measure); LibreOffice writes the face as a
# Type 1 subset.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/village-records.fodt" >/dev/null
mv "$work/village-records.pdf" "$here/libreoffice-chinese.pdf"
# The same with LibreOffice's default for Asian text, which hangs a closing comma past the measure.
sed 's/style:punctuation-wrap="simple" //' "$here/village-records.fodt" > "$work/hanging-marks.fodt"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work/hanging-marks.fodt" >/dev/null
mv "$work/hanging-marks.pdf" "$here/libreoffice-chinese-hanging.pdf"

# Plain text with an emoji, all in DejaVu Sans: the emoji is one of the paragraph's characters.
HOME="$work" soffice --headless --infilter="Text (encoded):UTF8,LF,DejaVu Sans,en-US," \
    --convert-to pdf --outdir "$work" "$here/emoji-note.txt" >/dev/null
mv "$work/emoji-note.pdf" "$here/libreoffice-emoji.pdf"

groff -ms -Tpdf "$here/justified.ms" > "$here/groff-justified.pdf"
groff -mm -Tpdf "$here/orchard.mm" > "$here/groff-mm-heading.pdf"
# The -ms report as PostScript through Ghostscript, as `groff -ms | ps2pdf` makes it: besides the
# word gaps it writes as character spacing over short strings, Ghostscript puts two such pairs in
# one TJ with an offset taking the spacing back between them (`2.541 Tc [(wu)254.106(pa)]TJ`,
# "grew up around"), and kerns inside a word with a space glyph whose negative word spacing
# takes its width back (`-2.31 Tw (ow a)Tj`, "towards").
groff -ms -Tps "$here/waterways.ms" | ps2pdf - "$here/groff-ms-ps2pdf.pdf"

HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-sidebar.pdf" \
    "file://$here/sidebar.html" 2>/dev/null

# The report again over a photograph, as a letterhead or a scan puts a picture under the text
# (needs python3-pil and qpdf).
/usr/bin/python3 -c "
from PIL import Image
Image.linear_gradient('L').resize((300, 200)).convert('RGB').save('$work/picture.pdf', resolution=72)"
qpdf --underlay "$work/picture.pdf" --to=1 -- "$here/libreoffice-narrow-gutter.pdf" \
    "$here/libreoffice-narrow-gutter-on-picture.pdf"
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-picture-beside.pdf" \
    "file://$here/picture-beside.html" 2>/dev/null
# Two bulleted lists, one of short one-line items and one of items that wrap, between paragraphs:
# Chromium draws the bullets as small filled discs, not as text, and sets the items' lines as far
# apart as a paragraph's.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-lists.pdf" \
    "file://$here/packing-list.html" 2>/dev/null
# A justified paragraph that flows around a floated box of text, its first lines short of it.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-float-box.pdf" \
    "file://$here/float-box.html" 2>/dev/null
# A centred stanza of lines of many lengths, its first the shortest, between two justified
# paragraphs: its lines share their middle, not their left edge.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-centred-stanza.pdf" \
    "file://$here/harbour-song.html" 2>/dev/null
# A paragraph in HanaMinA (needs fonts-hanazono) holding a smiley typed with the emoji
# variation selector (U+263A U+FE0F) and an emoji above U+FFFF, all in one CID TrueType subset:
# Chromium maps the smiley's glyph to U+263A alone and gives the pair in an ActualText span.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-lock-smiley.pdf" \
    "file://$here/lock-smiley.html" 2>/dev/null
# Two justified Japanese paragraphs in Noto Serif CJK JP (needs fonts-noto-cjk): Chromium writes
# the face as many small unnamed Type 3 fonts, maps the glyphs of some ideographs (人, 心, 見) to
# Kangxi radicals and gives the ideograph in an ActualText span around their show.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-japanese.pdf" \
    "file://$here/harbour-japanese.html" 2>/dev/null
# A justified paragraph in Noto Serif with a word in small caps in a middle line: Chromium shows
# the face's small-cap glyphs, which its ToUnicode maps to the lower-case letters, so the same
# letter has two glyphs in one subset.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-small-caps.pdf" \
    "file://$here/small-caps.html" 2>/dev/null
# The same with 0.02 em letter spacing: Chromium then places every glyph by itself, one string
# each.
HOME="$work" chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --user-data-dir="$work/chromium" --print-to-pdf="$here/chromium-small-caps-spaced.pdf" \
    "file://$here/small-caps-spaced.html" 2>/dev/null

(cd "$work" && pdflatex -interaction=batchmode "$here/times-abstract.tex" >/dev/null)
mv "$work/times-abstract.pdf" "$here/tex-times-abstract.pdf"
(cd "$work" && pdflatex -interaction=batchmode "$here/pdftex-british-programme.tex" >/dev/null)
mv "$work/pdftex-british-programme.pdf" "$here/pdftex-british-programme.pdf"
(cd "$work" && pdflatex -interaction=batchmode -jobname=glyph-names \
    "\\pdfgentounicode=0 \\input{$here/times-abstract.tex}" >/dev/null)
mv "$work/glyph-names.pdf" "$here/tex-times-glyph-names.pdf"

# LaTeX through dvips and Ghostscript's ps2pdf: Computer Modern as Type 1C subsets, each line
# one TJ of one-glyph strings with small offsets between them and word gaps as large ones,
# italics in a font of its own.
(cd "$work" && latex -interaction=batchmode "$here/harbour-books.tex" >/dev/null &&
    dvips -q harbour-books.dvi -o harbour-books.ps && ps2pdf harbour-books.ps ghostscript-latex.pdf)
mv "$work/ghostscript-latex.pdf" "$here/ghostscript-latex.pdf"
# The same with a bold word in a yellow box at the start of a middle line: CMBX10 as a Type 1C
# subset that keeps the "fl" glyph of "flavor" (code 13, no ToUnicode) and no "f" or "l" of its
# own; Ghostscript paints the box as a stencil mask behind the word.
(cd "$work" && latex -interaction=batchmode "$here/harbour-soup.tex" >/dev/null &&
    dvips -q harbour-soup.dvi -o harbour-soup.ps && ps2pdf harbour-soup.ps ghostscript-latex-bold-ligature.pdf)
mv "$work/ghostscript-latex-bold-ligature.pdf" "$here/ghostscript-latex-bold-ligature.pdf"
# The same page through pdfLaTeX: the yellow box is a filled rectangle ("0 0 w h re f" in a
# translated space) behind the bold word, its colour set in the text object before it.
(cd "$work" && pdflatex -interaction=batchmode -jobname=pdftex-colorbox \
    "\\input{$here/harbour-soup.tex}" >/dev/null)
mv "$work/pdftex-colorbox.pdf" "$here/pdftex-colorbox.pdf"

# pdfLaTeX with lmodern in the T1 encoding: LM Roman 10 as a Type 1 subset with a ToUnicode map,
# its paragraph holding no capital "T" (its subset has none).
(cd "$work" && pdflatex -interaction=batchmode -jobname=lmodern "$here/lmodern-tafeln.tex" >/dev/null)
mv "$work/lmodern.pdf" "$here/tex-lmodern.pdf"

# The same with dvips's bitmap fonts (-Ppk): Type 3 fonts whose glyphs dvips draws upside down,
# in a font matrix whose y runs down, set upright by a turned text matrix; the page is one text
# object of relative moves, an italic span its own font.
(cd "$work" && latex -interaction=batchmode "$here/tides-bitmap.tex" >/dev/null &&
    dvips -q -Ppk tides-bitmap.dvi -o tides-bitmap.ps && ps2pdf tides-bitmap.ps tex-dvips-bitmap.pdf)
mv "$work/tex-dvips-bitmap.pdf" "$here/tex-dvips-bitmap.pdf"
# pdfLaTeX with its map file emptied writes Computer Modern as PK bitmap Type 3 fonts whose
# glyphs are named by their codes, with no ToUnicode: in the default OT1 encoding the ligatures
# ff, fi, fl, ffi and ffl stand at codes 11 to 15, in every line of two justified paragraphs;
# a third holds an accent TeX sets over its letter.
(cd "$work" && pdflatex -interaction=batchmode -jobname=pk-ligatures \
    "\\pdfmapfile{}\\input{$here/ferry-ligatures.tex}" >/dev/null)
mv "$work/pk-ligatures.pdf" "$here/tex-pk-ligatures.pdf"
# The same page in dvips's Type 1 fonts, distilled for PDF 1.3 as older Ghostscripts did by
# default: Computer Modern as Type 1C subsets at sizes such as 9.96264, with the text of the whole
# page one object.
(cd "$work" && dvips -q tides-bitmap.dvi -o tides-type1.ps &&
    ps2pdf -dCompatibilityLevel=1.3 tides-type1.ps ghostscript-latex-1.3.pdf)
mv "$work/ghostscript-latex-1.3.pdf" "$here/ghostscript-latex-1.3.pdf"

# LaTeX in Times through dvips and ps2pdf: each glyph its own string, as above, in a subset whose
# widths give the space code (inside their range, for the ligatures) none; TeX shrank a line's
# word gaps to 0.18 em ("remarks about the weather or the"); the page is one text object, a
# paragraph after the edited one.
(cd "$work" && latex -interaction=batchmode "$here/canal-registers.tex" >/dev/null &&
    dvips -q canal-registers.dvi -o canal-registers.ps && ps2pdf canal-registers.ps ghostscript-times.pdf)
mv "$work/ghostscript-times.pdf" "$here/ghostscript-times.pdf"

# A C listing through enscript (Courier, tabs, a long line enscript wraps, no page header) and
# ps2pdf: the page is one text object whose lines are shown with ', each moving down a line.
enscript -q -B -p - "$here/tides.c" | ps2pdf - "$here/enscript-tides.pdf"
# Prose in Courier filled by groff, justified and ragged, above a code listing in the same face
# and size, through ps2pdf.
groff -ms -Tps "$here/typewriter-notes.ms" | ps2pdf - "$here/groff-typewriter-notes.pdf"

# A narrow column in Times whose paragraph ends in a short ragged line: TeX's word spaces there
# are its interword glue (2.24 pt at 9 pt), narrower than the subset's space glyph.
(cd "$work" && pdflatex -interaction=batchmode "$here/times-survey.tex" >/dev/null)
mv "$work/times-survey.pdf" "$here/tex-times-survey.pdf"
# The same column with a longer paragraph and no ligature, so the subset has no code for a space:
# TeX shrank one line's gaps to 1.78 pt, below two thirds of the space the page is measured with.
(cd "$work" && pdflatex -interaction=batchmode "$here/times-tides.tex" >/dev/null)
mv "$work/times-tides.pdf" "$here/tex-times-tides.pdf"
# The same column with one word of the shrunk line in italics: a line of several runs whose
# gaps TeX set below two thirds of the space.
(cd "$work" && pdflatex -interaction=batchmode "$here/times-emphasis.tex" >/dev/null)
mv "$work/times-emphasis.pdf" "$here/tex-times-emphasis.pdf"
# The same column with sentences that end or start with an italic word: TeX's wider space after
# a sentence lies where an italic run and a roman one meet (after "Book." its period is roman,
# before "Both" the space is neither run's).
(cd "$work" && pdflatex -interaction=batchmode "$here/times-sentences.tex" >/dev/null)
mv "$work/times-sentences.pdf" "$here/tex-times-sentences.pdf"
# The same column, a paragraph with italic words whose last line is one word: that line shows no
# word space of its own.
(cd "$work" && pdflatex -interaction=batchmode "$here/times-last-word.tex" >/dev/null)
mv "$work/times-last-word.pdf" "$here/tex-times-last-word.pdf"
# A wider column in Times with two words in italics on a line whose spaces TeX shrank to 0.18 em.
(cd "$work" && pdflatex -interaction=batchmode "$here/times-locks.tex" >/dev/null)
mv "$work/times-locks.pdf" "$here/tex-times-locks.pdf"
# A paragraph in Times above a verbatim listing: pdfTeX maps the typewriter face to a Courier
# clone (NimbusMonL), a Type 1 subset whose descriptor leaves the FixedPitch flag unset.
(cd "$work" && pdflatex -interaction=batchmode "$here/times-listing.tex" >/dev/null)
mv "$work/times-listing.pdf" "$here/tex-times-listing.pdf"
# Two columns in Computer Modern around figures drawn with paths (needs texlive-pictures): a
# pgfplots plot whose tick figures and axis titles lie outside its frame, with a
# half-transparent area; a TikZ diagram of labelled nodes, a shaded ball and a half-transparent
# box; a clipped drawing; and a chart drawn in PostScript, made a PDF by Ghostscript, included.
(cd "$work" && ps2pdf -dEPSCrop "$here/tex-figures-plot.eps" tex-figures-plot.pdf &&
    cp "$here/tex-figures.tex" . && pdflatex -interaction=batchmode tex-figures.tex >/dev/null)
mv "$work/tex-figures.pdf" "$here/tex-figures.pdf"
# LuaLaTeX and XeLaTeX loading TeX Gyre Termes as OpenType: CFF CID fonts in Identity-H whose
# descriptors carry no serif flag, two justified paragraphs with fi and fl ligatures, an italic
# phrase and a footnote (needs texlive-luatex, texlive-xetex).
(cd "$work" && lualatex -interaction=batchmode "$here/lua-harbour.tex" >/dev/null)
mv "$work/lua-harbour.pdf" "$here/lualatex-termes.pdf"
(cd "$work" && xelatex -interaction=batchmode "$here/lua-harbour.tex" >/dev/null)
mv "$work/lua-harbour.pdf" "$here/xelatex-termes.pdf"
# LuaLaTeX loading Noto Serif as OpenType: a word in \textsc is set in the face's small-cap glyphs,
# which its ToUnicode maps to the lower-case letters, in the same subset, in a middle line.
(cd "$work" && lualatex -interaction=batchmode "$here/small-caps.tex" >/dev/null)
mv "$work/small-caps.pdf" "$here/lualatex-small-caps.pdf"
# LuaLaTeX in its default Latin Modern (OpenType, the small caps a font of their own), and in
# C059 loaded by LuaTeX's font primitive with no font package; both justified with first-line
# indents, the second with a ship's name TeX can't break leaving a line overfull.
(cd "$work" && lualatex -interaction=batchmode "$here/lua-modern-quay.tex" >/dev/null)
mv "$work/lua-modern-quay.pdf" "$here/lualatex-latin-modern.pdf"
(cd "$work" && lualatex -interaction=batchmode "$here/lua-schoolbook-quay.tex" >/dev/null)
mv "$work/lua-schoolbook-quay.pdf" "$here/lualatex-schoolbook.pdf"
# LuaLaTeX with fontspec (TeX Gyre Termes) and microtype's protrusion and expansion: each line
# written after its own Tm whose horizontal scale is the line's expansion (0.98 to 1.02), its
# edges protruded, in one CID Type 0C subset (needs texlive-luatex for luaotfload).
(cd "$work" && lualatex -interaction=batchmode "$here/lua-microtype-quay.tex" >/dev/null)
mv "$work/lua-microtype-quay.pdf" "$here/lualatex-microtype.pdf"
# cairo through pango-view (pango1.0-tools): a justified paragraph in DejaVu Serif, a simple
# TrueType subset with a CID one beside it.
pango-view --no-display --justify --width=400 --font="DejaVu Serif 11" --margin=40 \
    --output="$here/cairo-pango.pdf" "$here/pango-harbour.txt"
# PostScript that justifies its lines with widthshow, in DejaVu Serif found on Ghostscript's
# font path and embedded as Type 42.
ps2pdf -sFONTPATH=/usr/share/fonts/truetype/dejavu -dDEVICEWIDTHPOINTS=480 -dDEVICEHEIGHTPOINTS=300 \
    "$here/type42-harbour.ps" "$here/ghostscript-type42.pdf"
# Three justified paragraphs about a ferry (one with an italic word, the last hyphenated by
# `hyphens: auto`) through WeasyPrint: DejaVu Serif as CID TrueType subsets, each line one TJ
# whose word gaps are an empty string with an offset before the space glyph and a second offset
# after it, fi and fl as ligature glyphs.
weasyprint "$here/ferry-notes.html" "$here/weasyprint-ferry.pdf" 2>/dev/null
# The same page through wkhtmltopdf (Qt WebKit): a flipped matrix and every glyph its own show
# after a step from the previous one, in CID TrueType fonts renumbered in the order of use whose
# ToUnicode maps the space glyph to a tab.
wkhtmltopdf -q --page-size A5 -T 20mm -B 20mm -L 20mm -R 20mm "$here/ferry-notes.html" \
    "$here/wkhtmltopdf-ferry.pdf" 2>/dev/null
# ReportLab's Paragraph justified in a SimpleDocTemplate: each line one string with its own word
# spacing (Tw, negative where a line is tightened), in the standard Times (not embedded) with an
# italic word, and in DejaVu Serif embedded as a simple TrueType subset.
/usr/bin/python3 "$here/make_reportlab_ledgers.py" "$here/reportlab-ledgers.pdf"
# Two pages with a line plot beside body text, its y axis title turned a quarter.
(cd "$here" && /usr/bin/python3 make_plot_label.py)
# A TikZ-like drawing beside a shaded ball, as pdfTeX writes it: a clipped grey zone with hatch
# lines running past the clip, a brown edge and a boxed label wider than half the drawing.
(cd "$here" && /usr/bin/python3 make_tex_clipped_drawing.py)
# Asciidoctor PDF (Prawn) with its default theme, which justifies prose: Noto Serif as simple
# TrueType subsets, each line its own text object with its word spacing set before it and
# kerning as TJ offsets, an italic and a bold word.
asciidoctor-pdf -o "$here/prawn-ferry.pdf" "$here/ferry-notes.adoc"
# LibreOffice Impress: a slide whose text box holds a heading and a justified paragraph with an
# italic word, in Liberation Serif as simple TrueType subsets (needs libreoffice-impress-nogui).
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/lighthouse-slide.fodp" >/dev/null
mv "$work/lighthouse-slide.pdf" "$here/impress-lighthouse.pdf"
# The slide's notes page alone, its notes placeholder shrunk to fit: two justified paragraphs
# with no space between them.
HOME="$work" soffice --headless --convert-to 'pdf:impress_pdf_Export:{"ExportNotesPages":{"type":"boolean","value":"true"},"ExportOnlyNotesPages":{"type":"boolean","value":"true"}}' \
    --outdir "$work" "$here/lighthouse-notes.fodp" >/dev/null
mv "$work/lighthouse-notes.pdf" "$here/impress-notes.pdf"
# MuPDF's HTML layout (mutool convert): two justified paragraphs in its built-in Charis SIL, a
# whole CFF font as CID Type 0C, each line one TJ of glyph ids whose spaces are glyphs with an
# offset after them, under a flipped matrix.
mutool convert -F pdf -O compress -o "$here/mupdf-quay.pdf" -W 420 -H 595 "$here/quay-notes.html"
# groff's mom macros through gropdf (needs groff): a typeset report, Times not embedded, its
# justified paragraphs hyphenated by groff, the second indented, an italic word.
pdfmom "$here/breakwater.mom" > "$here/groff-mom-breakwater.pdf" 2>/dev/null
# PDFKit (the npm package, installed into the work folder): a paragraph in the standard Times
# with an italic word and one in DejaVu Serif as a CID TrueType subset, justified by TJ offsets
# between words and after each line's last word, no space glyphs, each line its own text object.
(cd "$work" && npm install --silent --no-save pdfkit >/dev/null &&
    NODE_PATH="$work/node_modules" node "$here/make_pdfkit_moorings.js" "$here/pdfkit-moorings.pdf")
# Apache FOP from a hand-written XSL-FO file (needs fop): three justified paragraphs, two in DejaVu
# Serif as CID TrueType subsets (a bold word, the second's first line indented), one in the
# standard Times with an italic word; each line one TJ under a flipped matrix, its space glyphs
# inside the strings with an offset after each, a paragraph's last line a glyph a show.
fop -q -c "$here/fop-fonts.xconf" -fo "$here/lock-notes.fo" -pdf "$here/fop-locks.pdf" 2>/dev/null
# ConTeXt MkIV (needs context): justified paragraphs in Latin Modern as CID Type 0C subsets, the
# later ones indented, a bold and a slanted word.
(cd "$work" && context --batchmode --purgeall "$here/weir-notes.tex" >/dev/null &&
    mv weir-notes.pdf "$here/context-weir.pdf")
# libharu (needs libhpdf-dev and a C compiler): lines broken and justified by the program, each
# one string stretched by word spacing, in DejaVu Serif and its bold as simple TrueType fonts.
cc -o "$work/make_haru_wharves" "$here/make_haru_wharves.c" -lhpdf &&
    "$work/make_haru_wharves" "$here/haru-wharves.pdf" /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
        /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
# Ruled tables: LibreOffice Writer's 4 x 3 table with every cell bordered (each border a stroked
# line), under a paragraph whose last line is one word; pdfLaTeX's tabular of \hline and | rules
# (filled rules) with wide rows. A drawing of LibreOffice shapes (bars over a base line) just
# under a paragraph whose last line holds two words.
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/canal-stretches.fodt" >/dev/null
mv "$work/canal-stretches.pdf" "$here/libreoffice-ruled-table.pdf"
(cd "$work" && pdflatex -interaction=batchmode -jobname=tex-ruled-table "$here/weirs-tabular.tex" >/dev/null)
mv "$work/tex-ruled-table.pdf" "$here/tex-ruled-table.pdf"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$here/boats-bar-drawing.fodt" >/dev/null
mv "$work/boats-bar-drawing.pdf" "$here/libreoffice-drawing-under-line.pdf"
# A pgfplots ybar chart (bars in one path, ticks in another) with a title, categories under the
# bars and tick figures beside them, between two paragraphs, with a caption.
(cd "$work" && pdflatex -interaction=batchmode -jobname=tex-bar-chart "$here/building-costs-chart.tex" >/dev/null)
mv "$work/tex-bar-chart.pdf" "$here/tex-bar-chart.pdf"
# A paragraph cut by a page break whose next page opens with a pgfplots chart set at its top
# (a float) and the chart's caption, the page number "1" at the first page's foot.
(cd "$work" && pdflatex -interaction=batchmode -jobname=tex-paragraph-over-figures "$here/towpath-over-page.tex" >/dev/null)
mv "$work/tex-paragraph-over-figures.pdf" "$here/tex-paragraph-over-figures.pdf"
# A justified paragraph beside a wrapfig figure whose last line is full, the next paragraph right
# under it (needs texlive-latex-extra for wrapfig).
(cd "$work" && pdflatex -interaction=batchmode -jobname=pdftex-wrapfig "$here/wrapfig-building.tex" >/dev/null)
mv "$work/pdftex-wrapfig.pdf" "$here/pdftex-wrapfig.pdf"
