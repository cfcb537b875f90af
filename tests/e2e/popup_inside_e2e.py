#!/usr/bin/env python3
"""Menus and pop-ups opened near the window's right edge stay inside it, under Xvfb.

Run by CTest from the repository root: popup_inside_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. The Comments panel's "More options" and "Filter comments"
pop-ups open beside the window's right edge; every row they show lies inside the 1440-point wide
window. Screenshots are saved in the build folder as e2e_popup_inside_*.png.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb, running_program, save_screenshot,
                            wait_for)  # noqa: E402

COMMENTED = os.path.join(CORPUS, "forms", "form-fields-and-annotations.pdf")
WINDOW_WIDTH = 1440


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def popup_rows(driver, button):
    before = {(w.get("label"), w.get("role")) for w in widgets(driver)}
    driver.ok("ui.click", {"label": button})
    rows = poll(f"the {button} pop-up", lambda: [
        w for w in widgets(driver) if (w.get("label"), w.get("role")) not in before
        and w.get("rect")])
    time.sleep(0.3)  # a frame or two for the pop-up to settle where it stays
    return [w for w in widgets(driver) if (w.get("label"), w.get("role")) not in before
            and w.get("rect")] or rows


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(COMMENTED)})
        wait_for(driver, "the page", lambda a: a["pages_on_screen"])
        for button, shot in (("More options", "more"), ("Filter comments", "filter")):
            rows = popup_rows(driver, button)
            save_screenshot(driver, program, f"e2e_popup_inside_{shot}.png")
            outside = [(w.get("label"), w["rect"]) for w in rows if w["rect"][2] > WINDOW_WIDTH]
            check(not outside, f"{button}: rows past the window's edge: {outside}")
            driver.ok("ui.key", {"key": "Escape"})
            time.sleep(0.2)
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("popup_inside", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
