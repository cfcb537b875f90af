#!/usr/bin/env python3
"""Filling a calculated total on the page, under Xvfb.

Run by CTest from the repository root: calculated_field_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or pdftk is missing. On a copy of tests/data/forms/calculated-total.pdf (first + second =
total, the total formatted as "$ 0.00"): 3 and 4 typed into the inputs, Tab moves into the total,
whose box shows the new sum 7 at once, not the sum after the first input alone; the box hides
the total's stored appearance (no ink where its ".00" is drawn once the box is gone); the saved
total is 7 (pdftk). Screenshots are saved in the build folder as e2e_calculated_field_*.png.
"""

import base64
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, active, check, decode_png_rgba, poll,
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)  # noqa: E402
from form_scripts_e2e import field_values  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "calculated-total.pdf")


def first_page(driver):
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def editor(driver):
    """The field being filled on the page and its box's text, or None."""
    shown = active(driver).get("field_editor")
    return (shown["field"], shown["text"]) if shown else None


def ink(driver, area):
    """Pixels of the screen rectangle `area` darker than mid grey."""
    shot = driver.ok("ui.screenshot", {"region": list(area)})
    width, height, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
    dark = 0
    for row in rows:
        for x in range(width):
            dark += (row[4 * x] + row[4 * x + 1] + row[4 * x + 2]) < 3 * 128
    return dark


def run(program, temp, display):
    path = os.path.join(temp, "form.pdf")
    shutil.copyfile(FORM, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        page = first_page(driver)
        # Where the total's ".00" is drawn, right of anything the box shows for "7".
        cents = screen(page, 92, 632) + screen(page, 110, 612)

        driver.ok("ui.click", {"x": screen(page, 186, 702)[0], "y": screen(page, 186, 702)[1]})
        driver.ok("ui.key", {"key": "Backspace"})
        driver.ok("ui.type", {"text": "3"})
        driver.ok("ui.key", {"key": "Tab"})
        driver.ok("ui.key", {"key": "Backspace"})
        driver.ok("ui.type", {"text": "4"})
        driver.ok("ui.key", {"key": "Tab"})
        wait_for(driver, "both inputs filled",
                 lambda a: a["canvas"]["last_edit"] and "second" in a["canvas"]["last_edit"]
                 and not a["canvas"]["pending_edit"])
        poll("the total's box", lambda: (editor(driver) or ("",))[0] == "total")
        # The calculation has run (the edit is in): the box shows its result, not the old sum.
        poll("the total's box with the new sum", lambda: editor(driver) == ("total", "7"), 3)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_calculated_field_editing.png")
        covered = ink(driver, cents)
        check(covered == 0, f"the stored appearance shows through the box: {covered} dark pixels")

        # Left untouched, the total keeps its value; its appearance is drawn again.
        driver.ok("ui.key", {"key": "Enter"})
        poll("the box closed", lambda: editor(driver) is None)
        poll("the page after the edit", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_calculated_field_left.png")
        check(ink(driver, cents) > 0, "no \".00\" drawn where the check looks")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not driver.state()["documents"][0]["dirty"])
        values = field_values(path)
        check(values.get("first") == "3" and values.get("second") == "4"
              and values.get("total") == "7", f"saved fields: {values}")


def main():
    return run_on_xvfb("calculated_field", ("Xvfb", "pdftk"), False, run)


if __name__ == "__main__":
    sys.exit(main())
