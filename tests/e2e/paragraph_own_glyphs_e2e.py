#!/usr/bin/env python3
"""A letter typed into a paragraph looks open as it will committed, under Xvfb.

Skips (exit 77) when Xvfb, pdftotext or pdffonts is missing. Two TeX pages, each on a copy: a
pdfLaTeX page in lmodern, whose LM Roman 10 subset has no capital "T", and a page of dvips's
bitmap fonts, Type 3 fonts drawn by glyph procedures, whose body font has no "Q". A click on the
first body line, Home, and a word with the letter the font lacks typed before the line's first
word. The open paragraph (e2e_own_glyphs_<name>_open.png) and the committed page
(e2e_own_glyphs_<name>_done.png) are saved in the build folder, in reading mode at the window's
width: the open preview draws the page's letters in the page's own glyphs and the typed letter in
the face the commit sets it in. The saved file is read back: pdftotext finds the word, and
pdffonts lists one font more than the page had.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, open_wide_for_text_editing, page_to_screen, wait_for, run_on_xvfb,
                            check, poll, running_program, settled_page, first_word_box, font_names,
                            save_screenshot)  # noqa: E402

# name, page, its size in points, the first body line's first word, the word typed before it.
CASES = [
    ("lmodern", "tests/data/paragraphs/tex-lmodern.pdf", (595.276, 841.89), "Every", "Tafeln"),
    ("type3", "tests/data/paragraphs/tex-dvips-bitmap.pdf", (595.0, 842.0), "The", "Quay"),
]


def save_lines(driver, program, page, size, box, name):
    """The first lines of the paragraph whose first word has `box` as the build folder's
    `name`."""
    x0, y0 = page_to_screen(page, box[0] - 30.0, size[1] - box[1] + 6.0, size)
    x1, y1 = page_to_screen(page, size[0] - box[0] + 30.0, size[1] - box[3] - 40.0, size)
    save_screenshot(driver, program, name, (x0, y0, x1, y1))


def edit_case(program, temp, display, case):
    name, source, size, first, typed = case
    work = os.path.join(temp, name)
    os.makedirs(work)
    document = os.path.join(work, os.path.basename(source))
    shutil.copyfile(source, document)
    os.chmod(document, 0o644)
    fonts_before = font_names(document)
    box = first_word_box(document, first)
    check(box is not None, f"no {first} on the page")
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        page = open_wide_for_text_editing(driver, document)
        at = page_to_screen(page, (box[0] + box[2]) / 2, size[1] - (box[1] + box[3]) / 2, size)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        # The page's faces are read first: the keys then go to the paragraph as it is shown.
        wait_for(driver, "the opened preview", lambda a: a["canvas"]["paragraph_preview_laid"])
        driver.ok("ui.key", {"key": "Home"})
        driver.ok("ui.type", {"text": typed + " "})
        wait_for(driver, "the laid preview", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the open preview", lambda: settled_page(driver))
        save_lines(driver, program, page, size, box, f"e2e_own_glyphs_{name}_open.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_lines(driver, program, page, size, box, f"e2e_own_glyphs_{name}_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    text = " ".join(subprocess.run(["pdftotext", document, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())
    check(f"{typed} {first}" in text, text)
    added = [f for f in font_names(document) if f not in fonts_before]
    check(len(font_names(document)) == len(fonts_before) + 1, f"fonts: {font_names(document)}")
    print(f"{name}: fonts added {added}")


def run(program, temp, display):
    for case in CASES:
        edit_case(program, temp, display, case)


def main():
    return run_on_xvfb("paragraph_own_glyphs", ("Xvfb", "pdftotext", "pdffonts"), False, run)


if __name__ == "__main__":
    sys.exit(main())
