#!/usr/bin/env python3
"""The watermark and header/footer dialogs in a small window, under Xvfb.

Run by CTest from the repository root: marks_dialog_fit_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. At 1024 x 700, with Greek text the PDF text fonts can't
draw typed into the watermark and into a header: the reason OK is greyed stands on screen beside
the buttons, not in the body scrolled out of sight; and the watermark's opacity slider, its
percentage written in its track, stands on screen. Screenshots are saved in the build folder as
e2e_marks_dialog_fit_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, settle, settled_page)

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
GREEK = "\u03a0\u03c1\u03cc\u03c7\u03b5\u03b9\u03c1\u03bf"  # Πρόχειρο
REASON = "The PDF text fonts can't draw"
HEIGHT = 700


def widgets(driver, query):
    return driver.ok("ui.inspect", {"query": query})["widgets"]


def reason_beside_ok(driver):
    """The reason's label and the OK button, once both are listed."""
    reasons = [w for w in widgets(driver, REASON) if w.get("label", "").startswith(REASON)]
    oks = [w for w in widgets(driver, "OK") if w.get("label") == "OK" and w.get("role") == "Button"]
    return (reasons[0], oks[0]) if reasons and oks else None


def check_reason(driver, program, name):
    poll("the greyed OK's reason", lambda: reason_beside_ok(driver))
    # The dialog takes its measured size a frame after it first lists its rows.
    settle(driver)
    reason, ok = reason_beside_ok(driver)
    save_screenshot(driver, program, f"e2e_marks_dialog_fit_{name}.png")
    r, b = reason["rect"], ok["rect"]
    check(0 <= r[1] and r[3] <= HEIGHT, f"the {name} reason at {r} is off the window")
    # Beside the buttons: just above their row, within a few lines of it.
    check(r[3] <= b[1] + 2 and b[1] - r[3] < 60, f"the {name} reason {r} is far from OK at {b}")


def check_opacity(driver):
    sliders = [w for w in widgets(driver, "Opacity") if w.get("role") == "Slider"]
    check(sliders, "the opacity slider is listed")
    s = sliders[0]
    check(s["value"].isdigit(), f"the slider's value {s['value']!r} is not a whole percent")
    t = s["rect"]
    check(0 <= t[1] and t[3] <= HEIGHT, f"the opacity slider at {t} is off the window")


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1024, "height": HEIGHT})
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        poll("the settled page", lambda: settled_page(driver))

        driver.ok("ui.command", {"id": "edit.watermark"})
        poll("the watermark form", lambda: widgets(driver, "Add Watermark"))
        driver.ok("ui.focus", {"label": "Watermark text"})
        driver.ok("ui.type", {"text": GREEK})
        check_reason(driver, program, "watermark")
        check_opacity(driver)
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the closed watermark dialog", lambda: driver.state()["dialog"] is None)

        driver.ok("ui.command", {"id": "edit.header_footer"})
        poll("the header and footer form", lambda: widgets(driver, "Add Header and Footer"))
        driver.ok("ui.focus", {"label": "Center Header Text"})
        driver.ok("ui.type", {"text": GREEK})
        check_reason(driver, program, "header_footer")
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("marks_dialog_fit", ("Xvfb",), True, run))
