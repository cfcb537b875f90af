"""Share of a rendered PDF's words drawn over other words.

usage: office_overlap.py RENDERED.pdf -> prints the share (0..1) and the count of words

Reads every word's box with `pdftotext -bbox`. A word counts as overprinted when its box and
another word's share more than a quarter of the smaller box: neighbours on a line touch at
most at an edge, and lines set at their type's distance overlap only by their ascenders and
descenders, while a paragraph that grew into the one below puts whole words on top of others.
"""
import html
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">')


def pages(path):
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                         check=True).stdout
    for page in out.split("<page ")[1:]:
        yield [tuple(map(float, m.groups())) for m in WORD.finditer(html.unescape(page))]


def overprinted(boxes):
    hit = [False] * len(boxes)
    order = sorted(range(len(boxes)), key=lambda i: boxes[i][1])
    for n, i in enumerate(order):
        x0, y0, x1, y1 = boxes[i]
        for j in order[n + 1:]:
            u0, v0, u1, v1 = boxes[j]
            if v0 >= y1:
                break
            w = min(x1, u1) - max(x0, u0)
            h = min(y1, v1) - max(y0, v0)
            if w <= 0 or h <= 0:
                continue
            smaller = min((x1 - x0) * (y1 - y0), (u1 - u0) * (v1 - v0))
            if w * h > 0.25 * smaller:
                hit[i] = hit[j] = True
    return sum(hit)


total = over = 0
for boxes in pages(sys.argv[1]):
    total += len(boxes)
    over += overprinted(boxes)
print(f"{over / max(total, 1):.4f} {total}")
