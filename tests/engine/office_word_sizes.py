"""Share of a page's words another program draws smaller than the page does.

usage: office_word_sizes.py PAGE.pdf RENDERED.pdf -> prints the share (0..1) of the words both
hold that RENDERED draws under 95 % of their height on PAGE, and the count of those words

Reads every word and its box with `pdftotext -bbox` and pairs the two files' words in reading
order (the longest common runs of equal words). A word's box is as high as its face's ascent and
descent at its size, so a reader that shrinks a text box's text to fit draws lower boxes.
"""
import difflib
import html
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>')


def words(path):
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                         check=True).stdout
    return [(html.unescape(m.group(3)), float(m.group(2)) - float(m.group(1)))
            for m in WORD.finditer(out)]


def main():
    page, rendered = words(sys.argv[1]), words(sys.argv[2])
    pairs = difflib.SequenceMatcher(None, [w for w, _ in page], [w for w, _ in rendered],
                                    autojunk=False)
    count = smaller = 0
    for block in pairs.get_matching_blocks():
        for k in range(block.size):
            high, drawn = page[block.a + k][1], rendered[block.b + k][1]
            if high > 0:
                count += 1
                smaller += drawn < 0.95 * high
    print(smaller / count if count else 1.0, count)


if __name__ == "__main__":
    main()
