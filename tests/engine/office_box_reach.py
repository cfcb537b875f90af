"""Text boxes and tables of a presentation that reach over the start of another box beside them.

usage: office_box_reach.py SLIDES.pptx -> prints the count of such pairs, then one line for each:
slide, how far (points) the box reaches past the other's left edge, and the two boxes' texts

Reads each slide's shapes as written (offset and extent; turned shapes left out). A box stands
beside another when their heights overlap by more than half the lower of the two; it reaches over
the other when it starts left of the other's left edge, where the other's words start, and ends
right of it.
"""
import re
import sys
import zipfile

SHAPE = re.compile(r"<p:(sp|graphicFrame)>.*?</p:\1>", re.S)
FRAME = re.compile(r'<a:off x="(\d+)" y="(\d+)"/><a:ext cx="(\d+)" cy="(\d+)"/>')
EMU_PER_POINT = 12700


def boxes(xml):
    for shape in SHAPE.finditer(xml):
        body = shape.group(0)
        frame = FRAME.search(body)
        if 'rot="' in body or not frame:
            continue
        x, y, cx, cy = map(int, frame.groups())
        yield x, y, x + cx, y + cy, "".join(re.findall(r"<a:t>([^<]*)</a:t>", body))


def main():
    slides = zipfile.ZipFile(sys.argv[1])
    found = []
    for name in sorted(n for n in slides.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n)):
        shown = list(boxes(slides.read(name).decode("utf-8")))
        for a in shown:
            for b in shown:
                beside = min(a[3], b[3]) - max(a[1], b[1]) > 0.5 * min(a[3] - a[1], b[3] - b[1])
                if a is not b and beside and a[0] < b[0] < a[2]:
                    found.append(f"{name} {(a[2] - b[0]) / EMU_PER_POINT:.1f} {a[4][:40]!r} {b[4][:40]!r}")
    print(len(found))
    for line in found:
        print(line)


if __name__ == "__main__":
    main()
