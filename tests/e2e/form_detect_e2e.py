#!/usr/bin/env python3
"""Detect form fields driven through the automation socket under a private X server.

Run by CTest from the repository root: form_detect_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. Opens a form drawn with rules and boxes (tests/data/forms/drawn-form.pdf, whose
second page shows the same form as a picture and third that picture turned), runs "form.detect",
reads the count and the step's undo name from the state, finds nothing more the second time, and
undoes and redoes the step. Screenshots of the page before, with the fields and after the undo
are saved in the build folder as e2e_form_detect_*.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page)  # noqa: E402

DRAWN_FORM = os.path.join("tests", "data", "forms", "drawn-form.pdf")


def notice(driver):
    return driver.state()["notice"]


def dirty(driver):
    return driver.state()["documents"][0]["dirty"]


def run(program, temp, display):
    form = os.path.join(temp, "drawn-form.pdf")
    shutil.copyfile(DRAWN_FORM, form)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the first page", lambda: (active(driver) or {}).get("pages_on_screen"))
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_detect_before.png")

        driver.ok("ui.command", {"id": "form.detect"})
        poll("the count", lambda: notice(driver) == "Detected 13 form fields")
        check(dirty(driver), "the detected fields are an unsaved change")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_detect_fields.png")

        # Every place is taken now: nothing more to find, and no second step.
        driver.ok("ui.command", {"id": "form.detect"})
        poll("nothing more", lambda: notice(driver) == "No form fields were detected")

        driver.ok("ui.command", {"id": "edit.undo"})
        poll("the undo name", lambda: notice(driver) == "Undid Detect form fields")
        poll("the document as opened", lambda: not dirty(driver))
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_detect_undone.png")
        driver.ok("ui.command", {"id": "edit.redo"})
        poll("the redo name", lambda: notice(driver) == "Redid Detect form fields")


def main():
    return run_on_xvfb("form_detect", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
