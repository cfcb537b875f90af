#!/usr/bin/env python3
"""A bold word drawn with a ligature glyph comes up a line in its own font, under Xvfb.

Skips (exit 77) when Xvfb, pdftotext or pdffonts is missing. On a copy of a LaTeX page distilled
by Ghostscript, whose bold "flavor" starts a middle line of a justified paragraph in a CMBX10
subset that keeps the "fl" glyph and no "f" or "l": a click on the second line, Home and three
steps right put the caret before "faithfully", and twelve Backspaces take "who made it " out
across the line break before it. The paragraph as it opens (e2e_paragraph_ligature_opened.png),
the open preview after the deletion (e2e_paragraph_ligature_open.png) and the committed page
(e2e_paragraph_ligature_done.png) are saved in the build folder, in reading mode at the window's
width: the preview draws "fl" with the subset's own ligature glyph, as the commit writes it. The
saved file is read back: pdffonts lists no font beside the page's own, and pdftotext finds
"flavor" a line up at the height it had.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, open_wide_for_text_editing, page_to_screen, wait_for, run_on_xvfb,
                            check, poll, running_program, settled_page, first_word_box, font_names,
                            save_screenshot)  # noqa: E402

PAGE = "tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf"
SIZE = (612.0, 792.0)
# PDF points, y up: a letter of "margins" in the middle of the second line, which the zoomed view
# shows; Home then takes the caret to the line's start, before "it".
ON_SECOND_LINE = (300.0, 792.0 - 132.5)
DELETED = len("who made it ")


def save_paragraph(driver, program, page, name):
    """The paragraph's part of the screen (PDF points 80 to 535 across, 105 to 175 down) as the
    build folder's `name`."""
    x0, y0 = page_to_screen(page, 80.0, SIZE[1] - 105.0, SIZE)
    x1, y1 = page_to_screen(page, 535.0, SIZE[1] - 175.0, SIZE)
    save_screenshot(driver, program, name, (x0, y0, x1, y1))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    document = os.path.join(work, os.path.basename(PAGE))
    shutil.copyfile(PAGE, document)
    os.chmod(document, 0o644)
    fonts_before = font_names(document)
    was = first_word_box(document, "flavor")
    check(was is not None, "no flavor on the page")
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        page = open_wide_for_text_editing(driver, document)
        at = page_to_screen(page, ON_SECOND_LINE[0], ON_SECOND_LINE[1], SIZE)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        poll("the opened preview", lambda: settled_page(driver))
        save_paragraph(driver, program, page, "e2e_paragraph_ligature_opened.png")
        driver.ok("ui.key", {"key": "Home"})
        for _ in range(len("it ")):
            driver.ok("ui.key", {"key": "ArrowRight"})
        for _ in range(DELETED):
            driver.ok("ui.key", {"key": "Backspace"})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the open preview", lambda: settled_page(driver))
        save_paragraph(driver, program, page, "e2e_paragraph_ligature_open.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_paragraph(driver, program, page, "e2e_paragraph_ligature_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    check(font_names(document) == fonts_before, f"fonts added: {font_names(document)}")
    text = " ".join(subprocess.run(["pdftotext", document, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())
    check("the cooks faithfully kept" in text, text)
    now = first_word_box(document, "flavor")
    check(now is not None and now[1] < was[1] - 10, f"flavor did not come up a line: {now}")
    check(abs((now[3] - now[1]) - (was[3] - was[1])) < 0.05,
          f"flavor's height {now[3] - now[1]} was {was[3] - was[1]}")


def main():
    return run_on_xvfb("paragraph_ligature", ("Xvfb", "pdftotext", "pdffonts"), False, run)


if __name__ == "__main__":
    sys.exit(main())
