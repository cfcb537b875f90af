#!/bin/sh
# Writes three one-page files whose colours come out of transparency that blends with what lies
# under it, partly over painted ground and partly over bare paper, for the grey printing tests:
#   blend-difference.pdf  shapes painted with /BM /Difference
#   knockout-group.pdf    a knockout group of half-transparent shapes with /BM /Screen
#   soft-mask.pdf         a shape under a luminosity soft mask with /BM /Exclusion
# Each page declares its transparency group in RGB, as files made by layout programs do.
#     tests/data/print/transparency_fixtures.sh
set -e
cd "$(dirname "$0")"

# $1 file name, $2 page content, $3 page resources, $4 further objects (from 5 on)
write() {
    cat > "$1.raw.pdf" <<PDF
%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 150] /Contents 4 0 R
  /Group << /S /Transparency /CS /DeviceRGB >> /Resources $3 >>
endobj
4 0 obj << >> stream
$2
endstream
endobj
$4
trailer << /Root 1 0 R /Size 6 >>
%%EOF
PDF
    # qpdf writes the lengths and the cross-reference table.
    qpdf --object-streams=disable --compress-streams=n "$1.raw.pdf" "$1.pdf" 2>/dev/null ||
        test $? -eq 3
    rm "$1.raw.pdf"
}

# Ground on the left half only; the blended shapes cross onto bare paper.
GROUND='0.1 0.3 0.8 rg 0 0 100 150 re f 0.9 0.8 0.1 rg 0 0 100 50 re f'

write blend-difference "$GROUND
q /Diff gs 1 0.2 0.2 rg 40 20 120 60 re f 0.2 0.9 0.3 rg 60 70 120 60 re f Q" \
    '<< /ExtGState << /Diff << /Type /ExtGState /BM /Difference >> >> >>' ''

write knockout-group "$GROUND
q 1 0 0 1 20 15 cm /K Do Q" \
    '<< /XObject << /K 5 0 R >> >>' \
    '5 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 170 120]
  /Group << /S /Transparency /K true >>
  /Resources << /ExtGState << /Scr << /Type /ExtGState /BM /Screen /ca 0.6 >> >> >> >> stream
/Scr gs 0.9 0.1 0.2 rg 0 0 110 80 re f 0.1 0.7 0.3 rg 50 40 110 80 re f
endstream
endobj'

write soft-mask "$GROUND
q /Masked gs 0.8 0.2 0.6 rg 30 20 150 110 re f Q" \
    '<< /ExtGState << /Masked << /Type /ExtGState /BM /Exclusion
      /SMask << /Type /Mask /S /Luminosity /G 5 0 R >> >> >> >>' \
    '5 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 200 150]
  /Group << /S /Transparency /CS /DeviceGray >> >> stream
0 g 0 0 200 150 re f 1 g 30 20 150 55 re f 0.6 g 30 75 150 55 re f
endstream
endobj'
