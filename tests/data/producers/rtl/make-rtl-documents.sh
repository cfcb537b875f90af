#!/bin/sh
# Makes the right-to-left paragraph documents the editing and window tests read: a justified
# five-line Hebrew paragraph set by XeLaTeX with polyglossia (Hebrew main language, bidi) in
# David CLM (a CID Type 0C subset, Identity-H), a justified Arabic paragraph set the same way in
# Amiri (a CID TrueType subset), and a LibreOffice Writer page (right-to-left paragraphs, CTL
# fonts David CLM and Amiri) with one paragraph of each, exported to PDF, and the same page with
# a Latin word in the Hebrew paragraph's first line (LibreOffice draws the line from its right
# end: the first Hebrew words, the Latin word, the rest).
# Needs texlive-xetex, texlive-lang-arabic (bidi), culmus, fonts-hosny-amiri and
# libreoffice-writer-nogui.
# Run from this folder: sh make-rtl-documents.sh
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=0 FORCE_SOURCE_DATE=1
for name in xelatex-hebrew xelatex-arabic; do
    xelatex -interaction=nonstopmode -output-directory="$work" "$name.tex" >/dev/null
    cp "$work/$name.pdf" .
done
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" libreoffice-hebrew-arabic.fodt >/dev/null
cp "$work/libreoffice-hebrew-arabic.pdf" .
sed 's/בבוקר השכם/בבוקר Zebra השכם/' libreoffice-hebrew-arabic.fodt >"$work/libreoffice-hebrew-latin.fodt"
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work/libreoffice-hebrew-latin.fodt" >/dev/null
cp "$work/libreoffice-hebrew-latin.pdf" .
