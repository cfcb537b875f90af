#!/usr/bin/env python3
"""A word in small caps keeps its small caps while its paragraph is open, under Xvfb.

Skips (exit 77) when Xvfb, pdftotext or pdffonts is missing. On copies of a Chromium page and a
LuaLaTeX page that set "Caslon" in Noto Serif's small caps (glyphs their ToUnicode maps to the
lower-case letters the same subset holds) in a middle line of a justified paragraph: a click
after "hand" and typing " and eye" set the word's line again; on a copy of the Chromium page with
0.02 em letter spacing (each glyph placed by itself), " long" typed after "book" in the word's own
line does, and the word keeps its width; on a user's Chromium page whose word the browser spaced
apart, " notably" typed after "the small letters" does too. The paragraph as it opens
(e2e_paragraph_small_caps_<producer>_opened.png), the open preview after the typing (..._open.png)
and the committed page (..._done.png) are saved in the build folder, in reading mode at the
window's width. In each the letters after the "C" stand lower than its top, as small caps do
(a lower-case "l" reaches above it). The saved file is read back: pdffonts lists no font beside
the page's own and pdftotext reads the new text.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, open_wide_for_text_editing, page_to_screen, wait_for, run_on_xvfb,
                            check, poll, running_program, settled_page, first_word_box, font_names,
                            save_screenshot, decode_png_rgba)  # noqa: E402

# Per producer: the page, its size, in PDF points (y down, as pdftotext gives them) where the
# click after a word lands and the paragraph's part of the page the screenshots take, what is
# typed there and what the saved page then reads.
PAGES = {
    "chromium": ("tests/data/paragraphs/chromium-small-caps.pdf", (594.96, 841.92),
                 (287.0, 137.0), (55.0, 100.0, 545.0, 270.0), " and eye", "by hand and eye"),
    "lualatex": ("tests/data/paragraphs/lualatex-small-caps.pdf", (419.528, 595.276),
                 (268.6, 106.0), (50.0, 40.0, 390.0, 180.0), " and eye", "by hand and eye"),
    # With 0.02 em letter spacing, every glyph placed by itself: typed after "book" in the
    # word's own line.
    "chromium_spaced": ("tests/data/paragraphs/chromium-small-caps-spaced.pdf", (594.96, 841.92),
                        (142.5, 152.5), (55.0, 100.0, 545.0, 270.0), " long", "book long on"),
    # A user's page (Chromium, the word's small capitals set 0.28 units further apart than the
    # subset's widths): typed after "the small letters", the line above the word's.
    "users": ("../shared/corpus/from-users/smallcaps-chromium.pdf", (594.96, 841.92),
              (390.6, 236.0), (55.0, 200.0, 545.0, 310.0), " notably", "small letters notably in"),
}
WORD = "Caslon"
FONT_SIZE = 11.0


def small_caps_drop(shot, region, page, size, box):
    """How many pixels below the top of the word's "C" its other letters start, in a screenshot
    (PNG bytes) of the screen `region`, the word standing in `box` (PDF points, y down)."""
    width, height, rows = decode_png_rgba(shot)
    height_pt = size[1]
    x0, y0 = page_to_screen(page, box[0], height_pt - box[1], size)
    x1, y1 = page_to_screen(page, box[2], height_pt - box[3], size)
    per_point = (x1 - x0) / (box[2] - box[0])
    em = FONT_SIZE * per_point

    def top(left, right, start):
        for y in range(max(start, 0), min(int(y1 - region[1]), height)):
            row = rows[y]
            for x in range(max(int(left - region[0]), 0), min(int(right - region[0]), width)):
                r, g, b = row[4 * x], row[4 * x + 1], row[4 * x + 2]
                if r + g + b < 3 * 128:
                    return y
        return None

    capital = top(x0, x0 + 0.5 * em, int(y0 - region[1]) - 3)
    check(capital is not None, f"no ink of {WORD} at {box}")
    # From just above the capital's top: a descender of the line above may reach into the box.
    rest = top(x0 + 0.75 * em, x1, capital - 1)
    check(rest is not None, f"no ink of {WORD} at {box}")
    return rest - capital


def run_producer(program, temp, display, producer):
    path, size, click, area, typed, reads = PAGES[producer]
    work = os.path.join(temp, producer)
    os.makedirs(work)
    document = os.path.join(work, os.path.basename(path))
    shutil.copyfile(path, document)
    os.chmod(document, 0o644)
    fonts_before = font_names(document)
    was = first_word_box(document, WORD)
    check(was is not None, f"no {WORD} on the {producer} page")
    shots = {}
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        def save(stage):
            x0, y0 = page_to_screen(page, area[0], size[1] - area[1], size)
            x1, y1 = page_to_screen(page, area[2], size[1] - area[3], size)
            region = [x0, y0, x1, y1]
            name = f"e2e_paragraph_small_caps_{producer}_{stage}.png"
            shots[stage] = (save_screenshot(driver, program, name, region), region)

        page = open_wide_for_text_editing(driver, document)
        at = page_to_screen(page, click[0], size[1] - click[1], size)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        poll("the opened preview", lambda: settled_page(driver))
        save("opened")
        driver.ok("ui.type", {"text": typed})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the open preview", lambda: settled_page(driver))
        save("open")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save("done")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    check(font_names(document) == fonts_before, f"fonts added: {font_names(document)}")
    text = " ".join(subprocess.run(["pdftotext", document, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())
    check(reads in text, text)
    now = first_word_box(document, WORD)
    check(now is not None and abs(now[0] - was[0]) > 1, f"{WORD} did not move along its line: {now}")
    # As wide as it was: its letters keep the page's spacing (1.09 pt narrower once on the
    # letter-spaced page, 1.05 pt on the user's).
    check(abs((now[2] - now[0]) - (was[2] - was[0])) < 0.1, f"{WORD} was {was}, is {now}")
    # The open preview draws the word where the commit sets it.
    for stage, box in (("opened", was), ("open", now), ("done", now)):
        shot, region = shots[stage]
        drop = small_caps_drop(shot, region, page, size, box)
        check(drop >= 2, f"{producer} {stage}: the letters after the C start {drop} px below it")


def run(program, temp, display):
    for producer in PAGES:
        run_producer(program, temp, display, producer)


def main():
    return run_on_xvfb("paragraph_small_caps", ("Xvfb", "pdftotext", "pdffonts"), False, run)


if __name__ == "__main__":
    sys.exit(main())
