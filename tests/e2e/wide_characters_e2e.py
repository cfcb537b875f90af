#!/usr/bin/env python3
"""Characters above U+FFFF in a paragraph edited in place, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. A copy of
tests/data/paragraphs/libreoffice-emoji.pdf holds a paragraph with U+1F600 in it. A click just
after "keeper" opens the paragraph, " old" and another U+1F600 are typed there and Enter
commits; the saved file is read back with pdftotext: both emoji stand where they should, and no
U+FFFD or lost character took their place. Typing U+20000 instead, which neither the document's
font nor the fallback has, is refused with a message naming U+20000. The interface toolkit keeps
characters in 16 bits, so both the opened text and the typed one pass its text field as
stand-ins. Screenshots after the commit and of the refusal
are saved in the build folder as e2e_wide_characters_*.png.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join("tests", "data", "paragraphs", "libreoffice-emoji.pdf")
FACE = "\U0001F600"
# In the last letter of "keeper", 0.3 of the size above the baseline (PDF points, y up).
CLICK = (111.5, 779.0)


def words_of(path):
    return " ".join(subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())


def page_size(path):
    out = subprocess.run(["pdfinfo", "-box", path], check=True, capture_output=True,
                         text=True).stdout
    x0, y0, x1, y1 = map(float, re.search(r"MediaBox:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)", out).groups())
    return (x1 - x0, y1 - y0)


def open_and_type(driver, document, wide):
    """Opens the paragraph just after "keeper", types " old" and `wide` there and commits."""
    driver.ok("ui.open", {"path": document})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    at = page_to_screen(page, CLICK[0], CLICK[1], page_size(document))
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    driver.ok("ui.type", {"text": f" old {wide}"})
    driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})


def copy_of_fixture(temp, name):
    document = os.path.join(temp, name)
    shutil.copyfile(DOCUMENT, document)
    os.chmod(document, 0o644)
    return document


def run(program, temp, display):
    # The typed emoji comes from the paragraph's own font: its subset holds the one on the page.
    document = copy_of_fixture(temp, "emoji.pdf")
    before = words_of(document)
    check(f"face {FACE} beside" in before, f"the fixture lacks its emoji: {before!r}")
    with running_program(program, temp, display) as (app, driver):
        open_and_type(driver, document, FACE)
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_wide_characters_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    after = words_of(document)
    expected = before.replace("keeper drew", f"keeper old {FACE} drew", 1)
    check(after == expected, f"saved words differ:\n{after!r}\nexpected:\n{expected!r}")

    # No face at hand has a CJK Extension B ideograph: the refusal names it.
    document = copy_of_fixture(temp, "emoji-no-faces.pdf")
    with running_program(program, temp, display) as (app, driver):
        open_and_type(driver, document, "\U00020000")
        refusal = "the IPAexGothic fallback font has no glyph for U+20000"
        poll("the refusal", lambda: driver.ok("ui.inspect", {"query": refusal})["widgets"])
        save_screenshot(driver, program, "e2e_wide_characters_refused.png")


def main():
    return run_on_xvfb("wide_characters", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
