#!/bin/sh
# Makes the scans of docs/recognition-check.md in a folder (default /tmp/recognition-scans):
# each page drawn at 300 dpi, then left level and clean, level and JPEG-compressed, or turned
# 1.5° with light noise; each put into a PDF of pictures at 300 dpi (NAME-SCAN.pdf), beside
# tesseract's own PDF and hOCR of the same picture (NAME-SCAN-tesseract.pdf, .hocr) and the
# original page's words in its producer's order (NAME.txt).
#     tests/data/recognition/make_scans.sh [folder]
set -e
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/.."
corpus="$here/../../../../shared/corpus"
out="${1:-/tmp/recognition-scans}"
mkdir -p "$out"

page() {  # name source page
    pdftoppm -r 300 -f "$3" -l "$3" -singlefile -png "$2" "$out/$1"
    pdftotext -raw -f "$3" -l "$3" "$2" "$out/$1.txt"
    convert "$out/$1.png" -colorspace gray "$out/$1-level.png"
    convert "$out/$1.png" -colorspace gray -quality 60 "$out/$1-jpeg.jpg"
    convert "$out/$1.png" -background white -rotate 1.5 -attenuate 0.3 +noise Gaussian \
        -colorspace gray "$out/$1-turned.png"
    for scan in level jpeg turned; do
        picture=$(ls "$out/$1-$scan".*)
        img2pdf --imgsize 300dpi -o "$out/$1-$scan.pdf" "$picture"
        tesseract "$picture" "$out/$1-$scan-tesseract" --dpi 300 pdf hocr >/dev/null 2>&1
    done
}

page latex "$corpus/fonts/type1-embedded-latex.pdf" 1
page chromium "$data/paragraphs/chromium-sidebar.pdf" 1
page office "$data/paragraphs/libreoffice-two-column.pdf" 1
page pdftex "$data/tex-paper-14.pdf" 1
page chromium-picture "$data/paragraphs/chromium-picture-beside.pdf" 1
