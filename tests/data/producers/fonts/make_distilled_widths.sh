#!/bin/sh
# Makes distilled-widths.pdf: a paragraph distilled by Ghostscript with its font embedded whole as
# Type 1C. The distiller writes /Widths only up to the last code the page shows (/LastChar 121,
# "y") and 0 for every code between that it doesn't show ("j", "x", "Z"), though the program has
# all their glyphs. The text has no "j", "x", "z" or capital "Z" for that reason. Needs
# ghostscript and its URW fonts (fonts-urw-base35). Run from this folder.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/distilled-widths.ps" <<'PS'
%!PS
<< /PageSize [320 160] >> setpagedevice
/NimbusRoman-Regular findfont 12 scalefont setfont
20 120 moveto (Quick notes of the survey: the river was high) show
20 105 moveto (and the meadows along its banks were wet, so) show
20 90 moveto (our first task was to mark the old boundary) show
20 75 moveto (stones, many of which had sunk in the ground.) show
showpage
PS
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dSubsetFonts=false -dEmbedAllFonts=true \
    -sOutputFile="$work/distilled-widths.pdf" -c "<< /NeverEmbed [] >> setdistillerparams" \
    -f "$work/distilled-widths.ps"
cp "$work/distilled-widths.pdf" distilled-widths.pdf
