#!/usr/bin/env python3
"""The page view's overlays driven through the automation socket under a private X server.

Run by CTest from the repository root: overlays_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
pdftotext or the shared corpus is missing. Selects a word with the select tool and runs the
actions row beside it (copy, highlight, add comment through the composer), then clicks a web
link and checks that only the confirmation prompt shows: the browser is a stub that records
being started, and must not be; then types into a text form field in place, and deletes that
field with the Delete key while the form is prepared. Screenshots of each step are saved in the
build folder as e2e_overlay_*.png.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (comments, active, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

TEXT_DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
LINK_DOCUMENT = os.path.join(CORPUS, "annots", "uri-actions.pdf")
FORM_DOCUMENT = os.path.join(CORPUS, "forms", "field-types.pdf")


def wait_for(driver, what, probe):
    def probed():
        state = active(driver)
        return state if state and probe(state) else None
    return poll(what, probed)


def first_word(path):
    """(page width, page height, x0, y0, x1, y1) of the first word of page 1, in points from
    the page's top-left corner, as pdftotext reads it."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"],
                         capture_output=True, text=True, check=True).stdout
    page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', out)
    word = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"', out)
    check(page and word, "no word on the first page")
    return tuple(float(v) for v in page.groups() + word.groups())


def on_screen(rect, width, height, x, y):
    return [rect[0] + (rect[2] - rect[0]) * x / width, rect[1] + (rect[3] - rect[1]) * y / height]


def buttons(driver, label):
    found = driver.ok("ui.inspect", {"query": label, "role": "button"})["widgets"]
    return [w for w in found if w.get("label") == label]


def select_first_word(driver, rect, word):
    width, height, x0, y0, x1, y1 = word
    middle = (y0 + y1) / 2
    driver.ok("ui.click", {"x": on_screen(rect, width, height, x1 + 40, y1 + 40)[0],
                           "y": on_screen(rect, width, height, x1 + 40, y1 + 40)[1]})
    driver.ok("ui.drag", {"from": on_screen(rect, width, height, x0 + 0.5, middle),
                          "to": on_screen(rect, width, height, x1 - 0.5, middle)})
    poll("the selection actions", lambda: buttons(driver, "Replace text"))


def run(program, temp, display):
    opened = os.path.join(temp, "browser-started")
    browser = os.path.join(temp, "browser.sh")
    with open(browser, "w") as f:
        f.write(f"#!/bin/sh\necho \"$@\" >> {opened}\n")
    os.chmod(browser, 0o755)
    with running_program(program, temp, display, BROWSER=browser) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_DOCUMENT)})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        rect = active(driver)["pages_on_screen"][0]["rect"]
        word = first_word(TEXT_DOCUMENT)
        before = len(comments(driver))

        # The row shows beside the selected word; Copy hides it and keeps the selection.
        select_first_word(driver, rect, word)
        row = {label: buttons(driver, label) for label in
               ("Add comment", "Highlight", "Underline", "Strikethrough", "Replace text", "Copy")}
        check(all(row.values()), f"the row's buttons: {row}")
        check(not any(w.get("disabled") for found in row.values() for w in found),
              f"a button of the row is disabled: {row}")
        save_screenshot(driver, program, "e2e_overlay_selection.png")
        driver.ok("ui.click", {"label": "Copy"})
        poll("the row gone after Copy", lambda: not buttons(driver, "Replace text"))
        notice = driver.state()["notice"]
        check(not notice or "allow copying" not in notice, f"copy refused: {notice}")

        # Highlight: one highlight comment, the selection gone.
        select_first_word(driver, rect, word)
        # The selection's row lies right of the tool strip, which has a Highlight button too.
        highlight = max(buttons(driver, "Highlight"), key=lambda w: w["rect"][0])
        driver.ok("ui.click", {"id": highlight["id"]})
        state = wait_for(driver, "the highlight", lambda a: len(comments(driver)) == before + 1)
        check(any(c["subtype"] == "Highlight" for c in comments(driver)), f"{comments(driver)}")
        poll("the redrawn page", lambda: settled_page(driver))
        # A new highlight without a note opens its note for typing; left empty, it is cancelled.
        wait_for(driver, "the highlight's note", lambda a: a["canvas"]["composer_open"])
        save_screenshot(driver, program, "e2e_overlay_highlight.png")
        driver.ok("ui.click", {"label": "Cancel"})
        wait_for(driver, "the note closed", lambda a: not a["canvas"]["composer_open"])

        # Add comment: the composer opens beside the word; its text becomes a note.
        select_first_word(driver, rect, word)
        driver.ok("ui.click", {"label": "Add comment"})
        wait_for(driver, "the composer", lambda a: a["canvas"]["composer_open"])
        driver.ok("ui.type", {"text": "Checked"})
        save_screenshot(driver, program, "e2e_overlay_composer.png")
        driver.ok("ui.click", {"label": "Post"})
        state = wait_for(driver, "the note", lambda a: len(comments(driver)) == before + 2)
        notes = [c for c in comments(driver) if c["subtype"] == "Text"]
        check(len(notes) == 1 and notes[0]["contents"] == "Checked", f"notes: {notes}")

        # A web link asks first; nothing is opened while the prompt waits or after Cancel.
        driver.ok("ui.open", {"path": os.path.abspath(LINK_DOCUMENT)})
        wait_for(driver, "the link page",
                 lambda a: a["pages_on_screen"] and a["canvas"] and a["canvas"]["links"] >= 1)
        poll("the settled link page", lambda: settled_page(driver))
        rect = active(driver)["pages_on_screen"][0]["rect"]
        link = on_screen(rect, 800, 800, 150, 250)  # the first link, 100..200 by 200..300
        driver.ok("ui.click", {"x": link[0], "y": link[1]})
        poll("the link prompt", lambda: buttons(driver, "Open link"))
        save_screenshot(driver, program, "e2e_overlay_link_prompt.png")
        check(not os.path.exists(opened), "the browser started without consent")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the prompt closed", lambda: not buttons(driver, "Open link"))
        check(not os.path.exists(opened), "the browser started after Cancel")

        # A click on a text field opens its editor over the widget; Enter stores the value.
        driver.ok("ui.open", {"path": os.path.abspath(FORM_DOCUMENT)})
        wait_for(driver, "the form page", lambda a: a["pages_on_screen"] and a["canvas"])
        poll("the settled form page", lambda: settled_page(driver))
        rect = active(driver)["pages_on_screen"][0]["rect"]
        field = on_screen(rect, 612, 792, 192, 792 - 697.3)  # the field "text"
        driver.ok("ui.click", {"x": field[0], "y": field[1]})
        driver.ok("ui.type", {"text": "Typed in place"})
        save_screenshot(driver, program, "e2e_overlay_field_editor.png")
        driver.ok("ui.key", {"key": "Enter"})
        state = wait_for(driver, "the filled field",
                         lambda a: a["canvas"]["last_edit"] and "text" in a["canvas"]["last_edit"])
        poll("the redrawn form page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_overlay_field_filled.png")

        # While the form is prepared, a picked field goes with Delete as one "Delete field".
        driver.ok("ui.command", {"id": "form.prepare"})
        driver.ok("ui.click", {"x": field[0], "y": field[1]})
        save_screenshot(driver, program, "e2e_overlay_field_picked.png")
        driver.ok("ui.key", {"key": "Delete"})
        wait_for(driver, "the deleted field", lambda a: a["canvas"]["last_edit"] == "Delete field")


def main():
    return run_on_xvfb("overlays", ("Xvfb", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
