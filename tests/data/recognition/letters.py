#!/usr/bin/env python3
"""How far the letters of a recognised turned scan stand off their lines (docs/recognition-check.md).

    tests/data/recognition/letters.py ORIGINAL.pdf LEVEL.png TURNED.png RECOGNISED.pdf DEGREES

LEVEL.png is the original's first page drawn at 300 dpi, TURNED.png that picture turned by
DEGREES with ImageMagick (-rotate, about its middle), RECOGNISED.pdf the scan of TURNED.png with
its text layer. Each word of the layer (mutool's letter origins) is matched to the original's
word of the same text carried onto the scan; prints, over all words and over words whose letters
span 30 pt or more, the farthest first or last letter from the original's baseline and the
middle of the two ends' distances (points, + below the line).
"""

import math
import re
import statistics
import subprocess
import sys


def words(pdf):
    xml = subprocess.run(["mutool", "draw", "-q", "-F", "stext", "-o", "-", pdf, "1"],
                         check=True, capture_output=True, text=True).stdout
    out = []
    for line in re.findall(r"<line .*?</line>", xml, re.S):
        word = []
        for x, y, c in re.findall(r'<char [^>]*x="([-0-9.]+)" y="([-0-9.]+)"[^>]*c="([^"]*)"', line):
            if c == " ":
                if word:
                    out.append(word)
                word = []
            else:
                word.append((float(x), float(y), c))
        if word:
            out.append(word)
    return [("".join(c for _, _, c in w), [(x, y) for x, y, _ in w]) for w in out]


def size(png):
    return [int(v) for v in subprocess.run(["identify", "-format", "%w %h", png], check=True,
                                           capture_output=True, text=True).stdout.split()]


def main():
    original, level, turned, recognised, degrees = sys.argv[1:6]
    angle, k = math.radians(float(degrees)), 300 / 72
    (w0, h0), (w1, h1) = size(level), size(turned)

    def on_scan(x, y):
        x, y = x * k - w0 / 2, y * k - h0 / 2
        return ((x * math.cos(angle) - y * math.sin(angle) + w1 / 2) / k,
                (x * math.sin(angle) + y * math.cos(angle) + h1 / 2) / k)

    page = [(text, [on_scan(x, y) for x, y in points]) for text, points in words(original)]
    rows = []
    for text, points in words(recognised):
        near = [p for t, p in page if t == text and abs(p[0][0] - points[0][0]) < 6
                and abs(p[0][1] - points[0][1]) < 6]
        if not near:
            continue
        base = min(near, key=lambda p: abs(p[0][0] - points[0][0]) + abs(p[0][1] - points[0][1]))[0]

        def below(p):
            return (p[1] - base[1]) * math.cos(angle) - (p[0] - base[0]) * math.sin(angle)
        rows.append((points[-1][0] - points[0][0], below(points[0]), below(points[-1])))
    for name, chosen in (("all", rows), ("long", [r for r in rows if r[0] >= 30])):
        ends = [abs(e) for r in chosen for e in r[1:]]
        print(f"{name} {len(chosen)} farthest {max(ends, default=0):.2f} "
              f"middle {statistics.median(ends) if ends else 0:.2f}", end="  ")
    print()


if __name__ == "__main__":
    main()
