#!/bin/sh
# Recognises every scan make_scans.sh made with the given tool (build/bench/recognise_pdf) and
# prints each one's figures beside those of tesseract's own PDF, three scans at a time.
#     cmake --build build --target recognise_pdf
#     tests/data/recognition/measure_all.sh build/bench/recognise_pdf [folder]
here="$(cd "$(dirname "$0")" && pwd)"
tool="$1"
out="${2:-/tmp/recognition-scans}"
for scan in "$out"/*-level.pdf "$out"/*-jpeg.pdf "$out"/*-turned.pdf; do
    echo "${scan%.pdf}"
done | xargs -P 3 -I{} sh -c "'$tool' {}.pdf {}-ours.pdf 2>/dev/null"
for scan in "$out"/*-level.pdf "$out"/*-jpeg.pdf "$out"/*-turned.pdf; do
    base="${scan%.pdf}"
    name="$(basename "$base")"
    original="$out/${name%-*}.txt"
    echo "$name ours $("$here/measure.py" "$original" "$base-ours.pdf" "$base-tesseract.hocr")" \
         "tesseract $("$here/measure.py" "$original" "$base-tesseract.pdf" "$base-tesseract.hocr")"
done
