#!/usr/bin/env python3
"""Characters past the Basic Multilingual Plane in an open paragraph's preview, under Xvfb.

Run by CTest from the repository root: open_wide_characters_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or the shared corpus is missing. The users' MuPDF page draws U+1F603 after "NG:" in a
HanaMinA subset (a CID TrueType font, a five-digit ToUnicode map). Opened with Edit text, the
preview draws the emoji in the page's own glyph, as the page shows it: the dark pixels of its
box on screen and those the page drew there lie within a pixel of each other (a "?" once stood
in for it). Both pictures of
the box are saved in the build folder as e2e_open_wide_characters_{page,open}.png.
"""

import base64
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, build_folder, check, choose_tool, click_until_open_paragraph,  # noqa: E402
                            decode_png_rgba, page_to_screen, poll, run_on_xvfb, running_program,
                            settled_page, wait_for, CORPUS)

PAGE = os.path.join(CORPUS, "from-users", "issue10529.pdf")
SIZE = (595.276, 841.89)
EMOJI = (74.0, 70.5, 84.6, 83.7)  # U+1F603's box (pdftotext -bbox, y down), a little grown
CLICK = (95.0, SIZE[1] - 93.0)  # in "following", a line of the same paragraph (y up)


def ink(driver, page):
    """The dark pixels of the emoji's box on screen, and its picture."""
    x0, y0 = page_to_screen(page, EMOJI[0], SIZE[1] - EMOJI[1], SIZE)
    x1, y1 = page_to_screen(page, EMOJI[2], SIZE[1] - EMOJI[3], SIZE)
    png = base64.b64decode(driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1]})["png_base64"])
    width, height, rows = decode_png_rgba(png)
    dark = {(x, y) for y in range(height) for x in range(width)
            if max(rows[y][4 * x:4 * x + 3]) < 128}
    return dark, png


def near(pixels, others):
    """The share of the pixels with one of the others at most a pixel away."""
    close = sum(1 for x, y in pixels
                if any((x + dx, y + dy) in others for dx in (-1, 0, 1) for dy in (-1, 0, 1)))
    return close / len(pixels) if pixels else 0.0


def keep(program, name, png):
    with open(os.path.join(build_folder(program), name), "wb") as f:
        f.write(png)


def run(program, temp, display):
    document = os.path.join(temp, "symbols.pdf")
    shutil.copyfile(PAGE, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.set", {"key": "zoom", "value": "100%"})
        wait_for(driver, "100%", lambda a: a["zoom_percent"] == 100)
        # The page's top, where the symbols stand, in view.
        driver.ok("ui.set", {"key": "page", "value": "1"})
        poll("the zoomed page", lambda: settled_page(driver))
        choose_tool(driver, "edit.edit_text", "edit-text")
        # The tool's panel may move the page.
        poll("the page beside the tool's panel", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        drawn, picture = ink(driver, page)
        keep(program, "e2e_open_wide_characters_page.png", picture)
        click_until_open_paragraph(driver, page_to_screen(page, *CLICK, SIZE), "the paragraph")
        wait_for(driver, "the open preview", lambda a: a["canvas"]["paragraph_preview_laid"])
        wait_for(driver, "the page without the paragraph",
                 lambda a: a["canvas"]["editor_backgrounds"]["text"])
        poll("the open paragraph", lambda: settled_page(driver))
        shown, picture = ink(driver, page)
        keep(program, "e2e_open_wide_characters_open.png", picture)
    check(len(drawn) > 20, f"the page draws little of the emoji: {len(drawn)} dark pixels")
    # The preview places glyphs on whole pixels: a pixel off is the same drawing.
    shared = min(near(drawn, shown), near(shown, drawn))
    print(f"the emoji's dark pixels: {len(drawn)} on the page, {len(shown)} open, "
          f"{shared:.2f} of each within a pixel of the other's")
    check(shared > 0.8, f"the open preview does not draw the page's emoji ({shared:.2f})")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("open_wide_characters", ("Xvfb",), True, run))
