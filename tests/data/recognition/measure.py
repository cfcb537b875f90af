#!/usr/bin/env python3
"""Measures how pdftotext reads the text layer of a recognised scan (docs/recognition-check.md).

    tests/data/recognition/measure.py ORIGINAL.txt RECOGNISED.pdf PICTURE.hocr

Prints "in order", "joined" and "on their word": the share of the original page's words
(pdftotext -raw of the original) that pdftotext reads back from RECOGNISED.pdf in the same order,
by the longest matching runs; the same with words split at a line end joined on both sides; and
the share of the words pdftotext -bbox finds in RECOGNISED.pdf whose box overlaps the box the
hOCR gives the same word in the picture (300 dpi) by intersection over union 0.5 or more.
"""

import difflib
import html
import re
import subprocess
import sys


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def in_order(original, read):
    matcher = difflib.SequenceMatcher(None, original, read, autojunk=False)
    return sum(block.size for block in matcher.get_matching_blocks()) / max(len(original), 1)


def joined(words):
    out = []
    for word in words:
        if out and out[-1].endswith("-") and len(out[-1]) > 1 and word[:1].islower():
            out[-1] = out[-1][:-1] + word
        else:
            out.append(word)
    return out


def iou(a, b):
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    both = w * h if w > 0 and h > 0 else 0
    union = (a[2] - a[0]) * (a[3] - a[1]) + (b[2] - b[0]) * (b[3] - b[1]) - both
    return both / union if union > 0 else 0


def main():
    original_txt, recognised, hocr = sys.argv[1:4]
    original = open(original_txt, encoding="utf-8").read().split()
    read = run("pdftotext", recognised, "-").split()
    placed = [(html.unescape(m[4]), tuple(float(v) for v in m[:4])) for m in re.findall(
        r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>',
        run("pdftotext", "-bbox", recognised, "-"))]
    seen = {}
    for m in re.findall(r"class='ocrx_word'[^>]*title='bbox (\d+) (\d+) (\d+) (\d+)[^']*'[^>]*>"
                        r"(?:<[^>]+>)*([^<]*)", open(hocr, encoding="utf-8").read()):
        seen.setdefault(html.unescape(m[4]), []).append(tuple(int(v) * 72 / 300 for v in m[:4]))
    on_word = sum(1 for text, box in placed
                  if max((iou(box, other) for other in seen.get(text, [])), default=0) >= 0.5)
    print(f"{in_order(original, read):.3f} {in_order(joined(original), joined(read)):.3f} "
          f"{on_word / max(len(placed), 1):.3f}")


if __name__ == "__main__":
    main()
