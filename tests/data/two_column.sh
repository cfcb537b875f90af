#!/bin/sh
# Writes two-column.pdf, a one-page two-column paper set by groff, for the redaction tests: the
# glyphs of the next line and of the other column lie close to any mark over a few lines.
#     tests/data/two_column.sh
set -e
cd "$(dirname "$0")"
{
    printf '.nr PS 10\n.nr VS 12\n.TL\nLayout Engines Compared\n.AU\nA. Writer\n.2C\n'
    for n in 1 2 3 4 5 6 7 8 9 10 11 12; do
        printf '.PP\nParagraph %s sets alpha bravo charlie delta echo foxtrot golf hotel india\n' "$n"
        printf 'juliet kilo lima mike november oscar papa quebec romeo sierra tango uniform\n'
        printf 'victor whiskey xray yankee zulu, and each line sits close to the next one.\n'
    done
} | groff -ms -Tpdf -P-pletter > two-column.pdf
