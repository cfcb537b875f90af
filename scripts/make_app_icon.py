#!/usr/bin/env python3
"""Draws the program's window icon, data/app-icon.png: a 256 x 256 RGBA picture of a page with a
folded corner on a rounded blue square. The PNG is committed; run this again only to change the
drawing (python3 scripts/make_app_icon.py data/app-icon.png). Needs nothing beyond Python."""
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4  # per pixel and axis, for smooth edges

BLUE = (0x1B, 0x63, 0xE0)
PAGE = (0xFF, 0xFF, 0xFF)
FOLD = (0xC9, 0xD8, 0xF6)
LINE = (0x8F, 0xAE, 0xEA)

SQUARE = (16, 16, 240, 240, 48)  # left, top, right, bottom, corner radius
SHEET = (76, 52, 180, 204)
FOLD_SIZE = 34
LINES = ((96, 116, 160), (96, 138, 160), (96, 160, 140))  # left, y, right; 8 high


def in_rounded(x, y, box):
    left, top, right, bottom, r = box
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """The colour of one sample, or None outside the square."""
    if not in_rounded(x, y, SQUARE):
        return None
    left, top, right, bottom = SHEET
    if not (left <= x < right and top <= y < bottom):
        return BLUE
    # The top right corner is folded over: cut off above the diagonal, the flap below it.
    corner = (right - x) + (y - top)
    if corner < FOLD_SIZE:
        return BLUE
    if x >= right - FOLD_SIZE and y < top + FOLD_SIZE:
        return FOLD
    for line_left, line_y, line_right in LINES:
        if line_left <= x < line_right and line_y <= y < line_y + 8:
            return LINE
    return PAGE


def pixel(px, py):
    totals = [0, 0, 0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if c is None:
                continue
            covered += 1
            for i in range(3):
                totals[i] += c[i]
    if covered == 0:
        return (0, 0, 0, 0)
    alpha = round(255 * covered / SAMPLES ** 2)
    return tuple(round(t / covered) for t in totals) + (alpha,)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # no filter
        for x in range(SIZE):
            rows.extend(pixel(x, y))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
