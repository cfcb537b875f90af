#!/bin/sh
# Makes groff-ps2pdf.pdf: a justified groff paragraph written as PostScript and distilled by
# Ghostscript, as `groff -ms | ps2pdf` does (plain requests here, so that groff's macro packages
# are not needed). Where a word gap falls beside a kerned pair, a comma or a one-letter word,
# Ghostscript shows the glyphs around it as a string of their own with the gap as character
# spacing: `4.75 Tc (,t)Tj`, `3.265 Tc (ras)Tj` for "whenever a ship".
# Needs groff-base and ghostscript. Run from this folder; the PDF is committed.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/harbour.roff" <<'ROFF'
.ll 4.4i
.ps 11
.vs 13
.ad b
.fi
The harbour at the mouth of the river was never deep enough for the larger ships, and whenever
a ship of any size came in, the pilots had to wait for the high water, the tide being the only
thing that made the channel safe. The town grew up around the quays all the same, and for two
hundred years its trade in timber, salt and grain kept a great many families busy from the
spring until the first storms of the autumn closed the sea again.
.sp
A second paragraph follows, so that the first is not the last text on the page.
ROFF
groff -Tps "$work/harbour.roff" > "$work/harbour.ps"
ps2pdf "$work/harbour.ps" groff-ps2pdf.pdf
