#!/usr/bin/env python3
"""A paragraph opened for retyping is previewed in the page's own face, under Xvfb.

Skips (exit 77) when Xvfb or the corpus is missing. The first paragraph of
fonts/type1-embedded-latex.pdf is set in a Type 1 subset of a TeX serif face: its area is taken
from the screen before and after the paragraph opens with Edit text & images, and the two must
agree, which they only do when the preview draws the same glyphs where the page drew them (a
sans face of other widths puts ink elsewhere). A word typed with letters the subset lacks shows
them in the installed Times stand-in. The same agreement holds for テスト in the CID-keyed CFF
subset of fonts/cid-cff-fontembed.pdf, which the preview gets as an OpenType font around the
bare program, and for a line of LibreOffice's bare Type 1 CJK face and of a Type1C TeX face.
At 100 %, a line of a TeX Type 1 paragraph and of a LibreOffice TrueType one is drawn by the
preview as heavy and as sharp as by the page: about as much ink, and as many dark pixels and as
steep edges for it, which a preview that filters its glyphs across pixels loses.
Screenshots are saved in the build folder as e2e_textedit_face_*.png.
"""

import base64
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (TEXT_PAGE, page_to_screen as screen, choose_tool, active, wait_for,  # noqa: E402
                            run_on_xvfb, check, poll, running_program, save_screenshot,
                            settled_page, decode_png_rgba)

PAGE_SIZE = (595.276, 841.89)
# The first paragraph's first line, in page points (y up), around its ink.
LINE = (96, 741, 500, 756)
CID_PAGE = os.path.join(os.path.dirname(TEXT_PAGE), "cid-cff-fontembed.pdf")
CID_PAGE_SIZE = (300.0, 144.0)
CID_LINE = (0, 94, 56, 122)
# A bare Type 1 program that LibreOffice exports for a CJK face (glyphs named by number), and a
# Type1C program Ghostscript writes for a TeX face: the preview gets each as an OpenType font
# around CFF outlines.
OTHER_PROGRAMS = (
    ("type1_cjk_", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                                "producers", "fonts", "office-chinese.pdf"),
     (396.85, 226.74), (42, 182, 353, 196)),
    ("type1c_", os.path.join(os.path.dirname(TEXT_PAGE), "type1c-crazyones.pdf"),
     (612.0, 792.0), (84, 666, 364, 675)),
)

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
# Lines of body text at the screen scale of 100 %, where a glyph's stems are a pixel or two wide.
SCREEN_SCALE_LINES = (
    ("tex_", os.path.join(DATA, "producers", "caret", "tex-two-column.pdf"), (612.0, 792.0),
     (58, 602, 298, 610.5)),
    ("truetype_", os.path.join(DATA, "paragraphs", "libreoffice-two-column.pdf"),
     (594.992, 842.003), (56, 708, 286, 718.5)),
)

NEAR = (-2, -1, 0, 1, 2)


def region_grey(driver, region):
    shot = driver.ok("ui.screenshot", {"region": region})
    width, height, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
    # Only neutral pixels count as ink: the paragraph's blue outline and caret are no text.
    return width, height, [[(row[4 * x] + row[4 * x + 1] + row[4 * x + 2]) // 3
                            if max(row[4 * x:4 * x + 3]) - min(row[4 * x:4 * x + 3]) < 40 else 255
                            for x in range(width)] for row in rows]


def ink_agreement(before, after):
    """How well the two pictures' ink meets: of each picture's dark pixels, the share with a
    dark pixel of the other picture at most two pixels away; the smaller share."""
    width, height, a = before
    _, _, b = after

    def dark(rows):
        return {(x, y) for y in range(height) for x in range(width) if rows[y][x] < 128}

    def met(one, other):
        near = sum(1 for (x, y) in one
                   if any((x + dx, y + dy) in other for dx in NEAR for dy in NEAR))
        return near / max(len(one), 1)

    ink_a, ink_b = dark(a), dark(b)
    return min(met(ink_a, ink_b), met(ink_b, ink_a))


def stroke_shape(picture):
    """(ink, dark share, edge steepness) of a picture: its ink in black pixels' worth; of its
    inked pixels, the share that is strongly dark; the sum of the grey steps between
    neighbours in a row, per pixel of ink. A glyph smeared over two pixels keeps about its ink
    but loses the other two."""
    width, _, rows = picture
    ink = sum(255 - v for row in rows for v in row) / 255
    inked = [v for row in rows for v in row if v < 230]
    dark = sum(1 for v in inked if v < 80) / max(len(inked), 1)
    steps = sum(abs(row[x + 1] - row[x]) for row in rows for x in range(width - 1)) / 255
    return ink, dark, steps / max(ink, 1)


def open_at_line(driver, path, size, line, zoom=200):
    """Opens the document at `zoom` in a wide window and gives the screen region of `line`."""
    driver.ok("ui.open", {"path": os.path.abspath(path)})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    # Large enough that a glyph's strokes are wider than the rounding of their places, in a
    # window wide enough for the whole line.
    driver.ok("ui.resize", {"width": 2400, "height": 1000})
    poll("the wide window", lambda: driver.state()["active"]["viewport"][2] > 2000)
    driver.ok("ui.set", {"key": "zoom", "value": f"{zoom}%"})
    poll(f"the zoom of {zoom} %", lambda: driver.state()["active"]["zoom_percent"] == zoom)
    driver.ok("ui.key", {"key": "Home"})
    poll("the top of the page", lambda: active(driver)["pages_on_screen"][0]["rect"][1] > 0)
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    top_left = screen(page, line[0], line[3], size)
    bottom_right = screen(page, line[2], line[1], size)
    view = active(driver)["viewport"]
    # Inside the view, right of the tool strip that floats over its left edge.
    region = [max(top_left[0], view[0] + 70), top_left[1], min(bottom_right[0], view[2] - 4),
              bottom_right[1]]
    check(region[2] - region[0] > 50, f"too little of the line in view: {region}")
    return region


def preview_meets_page(driver, program, region, name):
    """Opens the paragraph under `region` and waits for the preview's ink to meet the page's."""
    choose_tool(driver, "edit.edit_text", "edit-text")
    poll("the settled page", lambda: settled_page(driver))
    before = region_grey(driver, region)
    save_screenshot(driver, program, f"e2e_textedit_face_{name}page.png")
    driver.ok("ui.click", {"x": (region[0] + region[2]) / 2, "y": (region[1] + region[3]) / 2})
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    # The page's faces are baked in the frame after the paragraph opens. The page's own face
    # meets the page's ink in about nine pixels of ten, a sans face in about seven.
    seen = []
    try:
        poll("the preview in the page's face", lambda: seen.append(
            ink_agreement(before, region_grey(driver, region))) or seen[-1] > 0.85)
    finally:
        save_screenshot(driver, program, f"e2e_textedit_face_{name}open.png")
        print(f"{name or 'type 1'}: the preview's ink meets the page's in {seen[-1]:.0%}"
              if seen else "no preview")
    return before, region_grey(driver, region)


def preview_as_sharp_as_page(before, after, name):
    """The preview's strokes against the page's: as heavy, as dark and as steep-edged. Glyphs
    drawn at fractions of a pixel come out at about 0.8 of the page's steepness and, for the
    TeX face, 0.3 of its dark share; drawn on whole pixels 0.9 and more, and 0.6."""
    page, preview = stroke_shape(before), stroke_shape(after)
    weight, dark, steep = (preview[i] / max(page[i], 1e-9) for i in range(3))
    print(f"{name}: against the page, the preview's ink {weight:.2f}, dark share {dark:.2f}, "
          f"edge steepness {steep:.2f}")
    check(weight > 0.9, f"{name}: the preview's strokes are thinner than the page's: {weight:.2f}")
    check(steep > 0.88 and dark > 0.5,
          f"{name}: the preview's glyphs are blurred: edges {steep:.2f}, dark share {dark:.2f}")


def run(program, temp, display):
    # With the installed faces: the Times stand-in among them.
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        region = open_at_line(driver, TEXT_PAGE, PAGE_SIZE, LINE)
        preview_meets_page(driver, program, region, "")
        # The subset stops at "y": a "z" typed at the line's start comes from the installed Times
        # stand-in the rewrite falls back on, a serif like the page's face.
        driver.ok("ui.key", {"key": "Home"})
        driver.ok("ui.type", {"text": "Zanzibar "})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the retyped line drawn", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_textedit_face_fallback.png")
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        region = open_at_line(driver, CID_PAGE, CID_PAGE_SIZE, CID_LINE)
        preview_meets_page(driver, program, region, "cid_")
    for name, path, size, line in OTHER_PROGRAMS:
        with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
            region = open_at_line(driver, path, size, line)
            preview_meets_page(driver, program, region, name)
    for name, path, size, line in SCREEN_SCALE_LINES:
        with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
            region = open_at_line(driver, path, size, line, zoom=100)
            before, after = preview_meets_page(driver, program, region, name)
            preview_as_sharp_as_page(before, after, name)


def main():
    return run_on_xvfb("textedit_face", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
