#!/usr/bin/env python3
"""In a 1024x700 window, dialogs, tips and pop-ups keep what the user needs inside it.

Run by CTest from the repository root: fits_window_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. The Watermark and Print dialogs are taller than the window: their bodies
scroll while OK and Print stay inside the window, and a click on OK (by its place) adds the
watermark. The tip of a button of the rail along the right edge stands on its left, inside
the window, off the button; the Comments panel's "More options" pop-up keeps its rows inside.
Screenshots are saved in the build folder as e2e_fits_window_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, active, check, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, wait_for)

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
WIDTH, HEIGHT = 1024, 700


def inside(rect):
    x0, y0, x1, y1 = rect
    return 0 <= x0 and x1 <= WIDTH and 0 <= y0 and y1 <= HEIGHT


def button(driver, name):
    found = poll(f"the {name} button", lambda: labelled(driver, name, "Button"))
    settle(driver)  # a frame or two for the card to settle at its measured size
    found = labelled(driver, name, "Button")
    check(len(found) == 1, f"{len(found)} {name} buttons")
    check(inside(found[0]["rect"]), f"{name} lies outside the {WIDTH}x{HEIGHT} window: "
          f"{found[0]['rect']}")
    return found[0]


def click_at(driver, widget):
    x0, y0, x1, y1 = widget["rect"]
    driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})


def dialogs(driver, program):
    driver.ok("ui.command", {"id": "edit.watermark"})
    poll("the watermark form", lambda: labelled(driver, "Add Watermark"))
    driver.ok("ui.focus", {"label": "Watermark text"})
    driver.ok("ui.type", {"text": "DRAFT"})
    ok = button(driver, "OK")
    check(ok.get("enabled", True), f"OK is not enabled: {ok}")
    save_screenshot(driver, program, "e2e_fits_window_watermark.png")
    click_at(driver, ok)
    poll("the watermark dialog closed", lambda: driver.state()["dialog"] is None)
    poll("the watermarked document", lambda: driver.state()["documents"][-1]["dirty"])

    driver.ok("ui.command", {"id": "print.dialog"})
    poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")
    # "Print" waits, disabled, for the printer list; without printers it becomes "Save as PDF".
    primary = poll("the print button", lambda: [
        w for w in labelled(driver, "Print", "Button") + labelled(driver, "Save as PDF", "Button")
        if w.get("enabled", True)])[0]
    button(driver, primary["label"])
    cancel = button(driver, "Cancel")
    save_screenshot(driver, program, "e2e_fits_window_print.png")
    click_at(driver, cancel)
    poll("the Print dialog closed", lambda: driver.state()["dialog"] is None)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def rail_tip(driver, program):
    rail = poll("the rail's buttons", lambda: [
        w for w in widgets(driver) if w.get("role") == "Button" and w.get("rect")
        and w["rect"][0] > WIDTH - 60 and 150 < w["rect"][1] < HEIGHT - 150])
    target = rail[0]
    x0, y0, x1, y1 = target["rect"]
    driver.ok("ui.move", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})
    tips = poll("the rail button's tip", lambda: [
        w for w in widgets(driver) if w.get("role") == "Tooltip" and w.get("rect")])
    save_screenshot(driver, program, "e2e_fits_window_tip.png")
    tip = tips[0]["rect"]
    check(inside(tip), f"the tip {tips[0]} lies outside the window")
    check(not overlaps(tip, target["rect"]), f"the tip {tip} covers its button {target}")
    check(tip[2] <= x0, f"the tip {tip} is not left of the rail button {target['rect']}")
    driver.ok("ui.move", {"x": WIDTH / 2, "y": HEIGHT / 2})


def more_options(driver, program):
    poll("the More options button", lambda: labelled(driver, "More options", "Button"))
    before = {(w.get("label"), w.get("role")) for w in widgets(driver)}
    driver.ok("ui.click", {"label": "More options"})
    poll("the pop-up's rows", lambda: [w for w in widgets(driver) if w.get("rect") and
                                       (w.get("label"), w.get("role")) not in before])
    settle(driver)  # a frame or two for the pop-up to settle where it stays
    rows = [w for w in widgets(driver) if w.get("rect") and
            (w.get("label"), w.get("role")) not in before]
    save_screenshot(driver, program, "e2e_fits_window_popup.png")
    check(all(inside(w["rect"]) for w in rows), f"rows past the window's edge: {rows}")
    driver.ok("ui.key", {"key": "Escape"})


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": WIDTH, "height": HEIGHT})
        poll("the small window", lambda: driver.state()["window"]["width"] == WIDTH)
        driver.ok("ui.open", {"path": FORM})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        dialogs(driver, program)
        rail_tip(driver, program)
        more_options(driver, program)
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("fits_window", ("Xvfb",), False, run))
