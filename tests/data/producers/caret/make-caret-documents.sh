#!/bin/sh
# Makes the paragraph documents the caret and block tests read: a two-column pdfTeX article
# (abstract, italic words, hyphenation; word spaces drawn as TJ offsets, no space glyphs), a
# double-spaced pdfTeX page (line pitch twice the size), a plain 11 pt pdfTeX article on an A4
# page (CMR10 at 10.9 pt, fi ligatures, kerns inside words) and a browser-printed page whose
# justified paragraphs hold links, styled spans and a footnote mark; a groff -ms page with raised
# footnote marks (standard fonts, not embedded, to stay small) and that page scanned at 100 dpi and
# read by Tesseract (a picture with an invisible text layer over it); a groff -ms page written as
# PostScript and distilled by Ghostscript (Times as an embedded Type 1C subset, word spaces by Tw,
# kerned pairs split by Td).
# Needs texlive-latex-base, texlive-fonts-recommended, chromium, groff, ghostscript, poppler-utils
# and tesseract-ocr with its English model.
# Run from this folder: sh make-caret-documents.sh
# The LibreOffice (Russian, Chinese) and Chromium (Greek) pages beside them come from
# ../shared/tools/make-paragraph-documents.py, copied as they were made; so does the Enscript
# listing (enscript-listing.pdf: GNU Enscript through Ghostscript, each line shown by ').
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/tex-two-column.tex" <<'TEX'
\documentclass[twocolumn,10pt]{article}
\usepackage[margin=2cm]{geometry}
\pdfinfoomitdate=1 \pdftrailerid{} \pdfsuppressptexinfo=-1
\title{Compiling for Small Machines}
\author{A. Writer}
\date{}
\begin{document}
\maketitle
\begin{abstract}
When a fast interpreter is available, traditional compilers need to emit code that is
both small and quick to load, which makes their generalized optimisation passes a poor
fit for the machines we study. We describe a simpler scheme that keeps the interpreter's
data layout and compiles only the hottest loops, and we measure it on eleven programs.
\end{abstract}
\section{Introduction}
Small machines run most of their programs in an interpreter, because memory is scarce and
a compiler's output is large. The \emph{mixed-mode} approach compiles a few functions and
interprets the rest; it has been studied extensively for desktop systems, where the
\emph{just-in-time} compiler can afford elaborate analyses and the interpreter is only a
fallback for rarely executed code. On a microcontroller the balance is reversed.
Our measurements show that the interpreter dominates the running time of nearly every
benchmark, and that a compiler which understands the interpreter's representation of
values can speed up the inner loops considerably without enlarging the program.
\section{Design}
The compiler reads the same bytecode as the interpreter and produces machine code for a
loop only when the loop has run a thousand times. It keeps the interpreter's stack frames,
so that a compiled loop can return to the interpreter at any instruction, and it never
inlines a call whose target might change while the program runs.
\end{document}
TEX

cat > "$work/tex-double-spaced.tex" <<'TEX'
\documentclass[11pt]{article}
\usepackage[margin=3cm]{geometry}
\pdfinfoomitdate=1 \pdftrailerid{} \pdfsuppressptexinfo=-1
\linespread{2}
\begin{document}
\section*{Field notes}
The survey of the lower valley began in early spring, when the river was still high and
the meadows along its banks were too wet to cross on foot. Our first task was to mark the
old boundary stones, many of which had sunk into the soft ground or been moved by farmers
who found them in the way of their ploughs.

Each stone was measured, photographed and compared with the estate maps kept in the
county archive. Where a stone could not be found, we searched the hedges and ditches
nearby, since it was common practice to throw an inconvenient marker into the nearest
ditch rather than to break it.
\end{document}
TEX

cat > "$work/browser-links.html" <<'HTML'
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Harbour notes</title>
<style>
@page { size: A4; margin: 2cm; }
body { font-family: "Liberation Serif", serif; font-size: 11pt; }
main { width: 11cm; }
aside { position: absolute; left: 12.5cm; top: 1cm; width: 4cm; height: 3cm; background: #cde; }
p { text-align: justify; margin: 0 0 10pt 0; }
a { color: #1a0dab; }
.hint { color: #a33; font-style: italic; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: 10pt; }
sup { font-size: 8pt; }
</style></head><body>
<aside></aside>
<main>
<h1>Harbour notes</h1>
<p>The harbour master kept a book of tides for more than forty years, and his successors
continued it with the same columns until the <a href="https://example.org/office">new office</a>
opened by the station. Each page records the time of high water, the height of the tide and
the <span class="hint">state of the weather</span>, with a short note whenever a ship came in
late or a boat was lost at the mouth of the river.<sup><a href="#n1">1</a></sup> Entries
marked <code>HW</code> give the height at <code>high water</code> in feet. The books are kept in the
<a href="https://example.org/library">town library</a>, where they can be read on request.</p>
<p>Reading the books from beginning to end, one notices how rarely the masters complained
about their work, and how often they wrote about the weather in the evening after the boats
had come home safely.</p>
</main>
</body></html>
HTML

cat > "$work/tex-a4-article.tex" <<'TEX'
\documentclass[11pt]{article}
\pdfpagewidth=210mm \pdfpageheight=297mm
\pdfinfoomitdate=1 \pdftrailerid{} \pdfsuppressptexinfo=-1
\begin{document}
\section*{Harbour records}
The harbour office kept its records in bound ledgers from the first years of the port until the
middle of the last century, when the clerks moved to printed forms that were filed by month and
by vessel. Each ledger entry names the ship, its master, the cargo landed and the dues paid, and
many add a remark on the weather or the state of the quay, which makes them a source for more
than the trade of the town. The volumes that survive were repaired in the archive and can be read
on request in the reading room on weekday mornings.

A second paragraph follows, so that the first is not the last text on the page.
\end{document}
TEX

(cd "$work" && pdflatex -interaction=batchmode tex-two-column.tex >/dev/null &&
    pdflatex -interaction=batchmode tex-double-spaced.tex >/dev/null &&
    pdflatex -interaction=batchmode tex-a4-article.tex >/dev/null)
cp "$work/tex-two-column.pdf" "$work/tex-double-spaced.pdf" "$work/tex-a4-article.pdf" .
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --print-to-pdf="$PWD/browser-links.pdf" "file://$work/browser-links.html" 2>/dev/null

cat > "$work/groff-ms.ms" <<'MS'
.nr LL 4.4i
.nr PS 11
.nr VS 13
.TL
Notes on the Harbour Records
.AU
A. Surveyor
.NH
The tide books
.PP
The harbour master kept a book of tides for more than forty years, and his successors continued it
in the same hand and with the same columns until the new office opened by the station.\**
.FS
The later books are kept in the town library, where they can be read on request.
.FE
Each page records the time of high water, the height of the tide and the state of the weather, with
a short note whenever a ship came in late or a boat was lost at the mouth of the river.
.PP
Reading the books from beginning to end, one notices how rarely the masters complained about their
work, and how often they wrote about the weather in the evening after the boats had come home safely.
Their notes are short and careful, and the handwriting changes only when a new master takes over
the office and the old one retires to his garden above the quay.\**
.FS
Two of the masters were brothers, which explains the similar hands in the middle years.
.FE
.PP
The books also show how the harbour changed as the river silted up and larger ships stopped coming.
In the early years a dozen vessels might arrive in a single week, while in the last decade of the
record whole months pass without a single entry apart from the tides themselves.
.NH
The almanacs
.PP
Printed almanacs gave the expected times of high water for the whole year, and the masters often
compared them with what they saw. Where the almanac was wrong by more than a quarter of an hour, a
small cross appears in the margin, and at the end of each year the crosses were counted and sent to
the printer with a polite letter asking for the tables to be corrected in the next edition.
MS
groff -ms -Tpdf "$work/groff-ms.ms" > groff-ms-footnotes.pdf
pdftoppm -r 100 -gray -png -singlefile groff-ms-footnotes.pdf "$work/scan"
tesseract "$work/scan.png" "$work/tesseract-scan" -l eng --dpi 100 pdf >/dev/null 2>&1
cp "$work/tesseract-scan.pdf" tesseract-scan.pdf

cat > "$work/ghostscript-groff.ms" <<'MS'
.nr LL 4.4i
.nr PS 11
.nr VS 13
.PP
The lock keeper wrote down every boat that passed through the gates, with its name, its cargo
and the hour, and at the end of each month he added up the tolls and sent the sum to the canal
company in town. His books show how the traffic fell away once the railway reached the valley.
.PP
A second paragraph follows, so that the first is not the last text on the page.
MS
groff -ms -Tps "$work/ghostscript-groff.ms" > "$work/ghostscript-groff.ps"
ps2pdf "$work/ghostscript-groff.ps" ghostscript-groff.pdf
