#!/bin/sh
# Makes a page's level scan and four noise draws of it turned 1.5° (ImageMagick -seed 1 to 4),
# recognises each with the given tool and prints, for each scan, measure.py's figures of the
# text layer beside those of tesseract's own PDF of the same picture; the last line gives how
# pdftotext reads the original page itself in order (docs/recognition-check.md).
#     tests/data/recognition/turned_draws.sh build/bench/recognise_pdf PAGE.pdf [folder]
set -e
here="$(cd "$(dirname "$0")" && pwd)"
tool="$1"
source="$2"
out="${3:-/tmp/recognition-draws}"
name="$(basename "${source%.pdf}")"
mkdir -p "$out"
pdftoppm -r 300 -f 1 -l 1 -singlefile -png "$source" "$out/$name"
pdftotext -raw -f 1 -l 1 "$source" "$out/$name.txt"
pdftotext -f 1 -l 1 "$source" "$out/$name-read.txt"
convert "$out/$name.png" -colorspace gray "$out/$name-level.png"
for seed in 1 2 3 4; do
    convert "$out/$name.png" -seed "$seed" -background white -rotate 1.5 -attenuate 0.3 \
        +noise Gaussian -colorspace gray "$out/$name-t$seed.png"
done
for scan in level t1 t2 t3 t4; do
    base="$out/$name-$scan"
    img2pdf --imgsize 300dpi -o "$base.pdf" "$base.png"
    tesseract "$base.png" "$base-tesseract" --dpi 300 -l eng pdf hocr >/dev/null 2>&1
    "$tool" "$base.pdf" "$base-ours.pdf" 2>/dev/null
    echo "$name-$scan ours $("$here/measure.py" "$out/$name.txt" "$base-ours.pdf" "$base-tesseract.hocr")" \
         "tesseract $("$here/measure.py" "$out/$name.txt" "$base-tesseract.pdf" "$base-tesseract.hocr")"
done
python3 -c "import sys; sys.path.insert(0, '$here'); import measure
print('$name original', f\"{measure.in_order(open('$out/$name.txt').read().split(), open('$out/$name-read.txt').read().split()):.3f}\")"
