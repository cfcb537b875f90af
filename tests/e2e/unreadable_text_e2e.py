#!/usr/bin/env python3
"""Edit text & images over text whose font doesn't say which letters it shows, under Xvfb.

Skips (exit 77) when Xvfb is missing. A copy of tests/data/producers/fonts/symbolic-unnamed.pdf
(a symbolic TrueType subset with only a symbol map, no glyph names and no ToUnicode map) is
opened with the tool: over its words the pointer is the text cursor, off them the arrow; a click
on them says why the text can't be edited, opens nothing and leaves the document unchanged. The
screenshot after the click is saved in the build folder as e2e_unreadable_text_click.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

FIXTURE = os.path.join("tests", "data", "producers", "fonts", "symbolic-unnamed.pdf")
PAGE_SIZE = (300.0, 130.0)
REFUSAL = ("This paragraph's font doesn't say which letters some of its glyphs are, so the "
           "paragraph can't be edited without losing them.")
ON_TEXT = (100.0, 88.0)   # in "older depots" on the second line (PDF points, y up)
OFF_TEXT = (150.0, 15.0)  # below the last line


def refused_click(driver, document, page_size, on_text, off_text, refusal):
    """Opens the document, takes Edit text & images, checks the pointer (the arrow off the text,
    the text cursor over it) and clicks the text: gives the state with the refusal in it."""
    driver.ok("ui.open", {"path": document})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")

    def cursor_at(point):
        at = page_to_screen(page, *point, page_size)
        driver.ok("ui.move", {"x": at[0], "y": at[1]})
        return poll("the pointer's cursor", lambda: active(driver)["canvas"]["cursor"]
                    if driver.state()["active"] else None)

    check(cursor_at(off_text) == "default", "the cursor off the text")
    poll("the text cursor over the text", lambda: cursor_at(on_text) == "text")
    at = page_to_screen(page, *on_text, page_size)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    state = poll("the refusal", lambda: (lambda s: s if s.get("notice") == refusal else None)(
        driver.state()))
    check(state["notice_error"], "the refusal is said as an error")
    return state


def unchanged(driver):
    """Nothing opened and no edit made: the refused click left the document as it was."""
    canvas = active(driver)["canvas"]
    check(not canvas["open_paragraph"], f"a paragraph opened: {canvas['open_paragraph']}")
    check(not canvas["pending_edit"] and not canvas["last_edit"],
          f"an edit was made: {canvas['pending_edit']!r} {canvas['last_edit']!r}")
    check(not driver.state()["documents"][0]["dirty"], "the document is marked changed")


def run(program, temp, display):
    document = os.path.join(temp, "symbolic-unnamed.pdf")
    shutil.copyfile(FIXTURE, document)
    os.chmod(document, 0o644)
    with open(document, "rb") as f:
        before = f.read()
    with running_program(program, temp, display) as (app, driver):
        refused_click(driver, document, PAGE_SIZE, ON_TEXT, OFF_TEXT, REFUSAL)
        unchanged(driver)
        save_screenshot(driver, program, "e2e_unreadable_text_click.png")
    with open(document, "rb") as f:
        check(f.read() == before, "the file changed")


def main():
    return run_on_xvfb("unreadable_text", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
