#!/bin/sh
# Makes bold-serif-subset.pdf: a paragraph in a bold serif Type 1C subset whose name and flags
# tell nothing of its kind, as pdfTeX writes its Times fonts (NimbusRomNo9L-Medi, /Flags 4): only
# the font program's own /Weight (Bold), the descriptor's StemV and the glyphs' serifs do.
# Ghostscript distils the paragraph; the font's name and flags are then set as pdfTeX writes them.
# Needs ghostscript with its URW fonts (fonts-urw-base35), qpdf and python3. Run from this folder.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/bold.ps" <<'PS'
%!PS
<< /PageSize [320 160] >> setpagedevice
/NimbusRoman-Bold findfont 12 scalefont setfont
20 120 moveto (Bold notes of the survey: the river was high) show
20 105 moveto (and the meadows along its banks were wet, so) show
20 90 moveto (our first task was to mark the old boundary) show
20 75 moveto (stones, many of which had sunk in the ground.) show
showpage
PS
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$work/bold.pdf" \
    -c "<< /NeverEmbed [] >> setdistillerparams" -f "$work/bold.ps"
qpdf --qdf --object-streams=disable "$work/bold.pdf" "$work/bold.qdf"
python3 - "$work/bold.qdf" <<'PY'
import re, sys
path = sys.argv[1]
data = open(path, "rb").read()
data = re.sub(rb"/([A-Z]{6})\+NimbusRoman-Bold", rb"/\1+NimbusRomNo9L-Medi", data)
data = data.replace(b"/Flags 32", b"/Flags 4")
open(path, "wb").write(data)
PY
fix-qdf "$work/bold.qdf" > "$work/fixed.qdf"
qpdf "$work/fixed.qdf" bold-serif-subset.pdf
