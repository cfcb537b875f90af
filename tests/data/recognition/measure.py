#!/usr/bin/env python3
"""Measures how pdftotext reads the text layer of a recognised scan (docs/recognition-check.md).

    tests/data/recognition/measure.py ORIGINAL.txt RECOGNISED.pdf PICTURE.hocr

Prints "in order", "joined", "on their word" and "one size": the share of the original page's words
(pdftotext -raw of the original) that pdftotext reads back from RECOGNISED.pdf in the same order,
by the longest matching runs; the same with words split at a line end joined on both sides; and
the share of the words pdftotext -bbox finds in RECOGNISED.pdf whose box overlaps the box the
hOCR gives the same word in the picture (300 dpi) by intersection over union 0.5 or more; and
the share of the lines of two words or more that pdftotext -bbox-layout finds whose words have
one height (one size, within 0.05 pt) and lower edges, where the words start, on one straight
line (one baseline along the line's slope, within 0.1 pt).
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


def one_size(recognised):
    good = total = 0
    layout = run("pdftotext", "-bbox-layout", recognised, "-")
    for line in re.findall(r"<line .*?</line>", layout, re.S):
        boxes = [tuple(float(v) for v in m) for m in re.findall(
            r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)"', line)]
        if len(boxes) < 2:
            continue
        total += 1
        heights = [b[3] - b[1] for b in boxes]
        # pdftotext gives a word its first letter's lower edge, on the line's baseline where the
        # word starts.
        feet = [(b[0], b[3]) for b in boxes]
        (x0, y0), (x1, y1) = feet[0], feet[-1]
        slope = (y1 - y0) / (x1 - x0) if x1 != x0 else 0
        good += (max(heights) - min(heights) <= 0.05 and
                 all(abs(y - (y0 + slope * (x - x0))) <= 0.1 for x, y in feet))
    return good / max(total, 1)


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
          f"{on_word / max(len(placed), 1):.3f} {one_size(recognised):.3f}")


if __name__ == "__main__":
    main()
