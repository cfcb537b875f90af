#!/usr/bin/env python3
"""One click in a number field takes typing at once, under Xvfb.

Run by CTest from the repository root: number_field_click_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. In Number Pages, a single click on the "Start" field and
the typed digits make the new start number (a double click was needed before); a drag on the
field still changes the number by dragging. Screenshots are saved in the build folder as
e2e_number_field_click_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (TEXT_PAGE, check, poll, run_on_xvfb, running_program,
                            save_screenshot)  # noqa: E402


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def labels(driver):
    return [w.get("label", "") for w in widgets(driver)]


def start_field(driver):
    return next((w for w in widgets(driver)
                 if w.get("role") == "Slider" and w.get("label") == "Start"), None)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)
        driver.ok("ui.command", {"id": "page.number"})
        poll("the Number Pages dialog", lambda: driver.state()["dialog"] == "NumberPages")
        field = poll("the Start field", lambda: start_field(driver))
        r = field["rect"]
        driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})
        driver.ok("ui.type", {"text": "7"})
        save_screenshot(driver, program, "e2e_number_field_click_typing.png")
        driver.ok("ui.key", {"key": "Enter"})
        poll("the typed start number",
             lambda: "Labels: 7. Later pages keep their labels." in labels(driver))
        check((start_field(driver) or {}).get("value") == "7", f"{start_field(driver)}")
        # Dragging still drags: to the right raises the number.
        y = (r[1] + r[3]) / 2
        driver.ok("ui.drag", {"from": [r[0] + 6, y], "to": [r[0] + 60, y]})
        poll("the dragged number", lambda: int((start_field(driver) or {}).get("value", "0")) > 7)
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the dialog closed", lambda: driver.state()["dialog"] is None)
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("number_field_click", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
