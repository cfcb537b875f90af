#!/usr/bin/env python3
"""The window's own frame under a private X server.

Run by CTest from the repository root: frame3_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. The window has no system frame: the title row carries the
Minimize, Maximize and Close buttons; a drag on the right edge makes the window narrower;
Maximize fills the screen and Restore brings the earlier size back; documents whose names are
Hebrew and Arabic show their names in the tabs (installed fonts on); Close ends the program
through its own close handling. Screenshots are saved in the build folder as e2e_frame3_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, WAIT, Driver, check, poll, program_environment,
                            save_screenshot)  # noqa: E402

SAMPLE = os.path.join(CORPUS, "structure", "minimal.pdf")
SCREEN_WIDTH = 1600


def window_button(driver, label):
    """The window button of that name: the right-most button so labelled in the title row."""
    def found():
        buttons = [w for w in driver.ok("ui.inspect")["widgets"]
                   if w.get("role") == "Button" and w.get("label") == label and w.get("rect")
                   and w["rect"][1] < 38]
        return max(buttons, key=lambda w: w["rect"][0]) if buttons else None
    return poll(f"the {label} button in the title row", found)


def width(driver):
    return driver.state()["window"]["width"]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    hebrew = os.path.join(work, "שלום עולם.pdf")
    arabic = os.path.join(work, "مرحبا.pdf")
    shutil.copyfile(SAMPLE, hebrew)
    shutil.copyfile(SAMPLE, arabic)
    # Installed fonts on: the tab titles need the Hebrew and Arabic fallbacks.
    env, control = program_environment(temp, display, FOLIONIX_SYSTEM_FONTS="1")
    log = open(os.path.join(temp, "program.log"), "w")
    app = subprocess.Popen([program, "--control", control], env=env, stdout=log, stderr=log)
    try:
        poll("the automation socket", lambda: os.path.exists(control) or app.poll() is not None)
        check(app.poll() is None, "the program ended before opening its socket")
        driver = Driver(control)
        poll("the own frame", lambda: driver.state()["window_frame"]["own_frame"])
        for label in ("Minimize", "Maximize", "Close"):
            window_button(driver, label)
        save_screenshot(driver, program, "e2e_frame3_title.png")

        driver.ok("ui.open", {"path": hebrew})
        driver.ok("ui.open", {"path": arabic})
        def tab_labels():
            return [w.get("label") or "" for w in driver.ok("ui.inspect", {"role": "Tab"})["widgets"]]
        poll("the Hebrew and Arabic tabs", lambda: any("שלום" in l for l in tab_labels())
             and any("مرحبا" in l for l in tab_labels()))
        save_screenshot(driver, program, "e2e_frame3_hebrew_tab.png")

        # The right edge resizes the window; a plain click there does nothing.
        start = width(driver)
        height = driver.state()["window"]["height"]
        driver.ok("ui.click", {"x": start - 2, "y": height / 2})
        check(width(driver) == start, "a click on the edge resized the window")
        driver.ok("ui.drag", {"from": [start - 2, height / 2], "to": [start - 122, height / 2]})
        poll("the narrower window", lambda: abs(width(driver) - (start - 120)) <= 2)
        narrowed = width(driver)
        save_screenshot(driver, program, "e2e_frame3_resized.png")

        # Maximize fills the screen's width; the button then reads Restore.
        driver.ok("ui.click", {"id": window_button(driver, "Maximize")["id"]})
        poll("the maximised window", lambda: driver.state()["window_frame"]["maximised"]
             and width(driver) == SCREEN_WIDTH)
        window_button(driver, "Restore")
        save_screenshot(driver, program, "e2e_frame3_maximised.png")
        driver.ok("ui.click", {"id": window_button(driver, "Restore")["id"]})
        poll("the restored window", lambda: not driver.state()["window_frame"]["maximised"]
             and width(driver) == narrowed)

        # Close goes through the program's own close handling, which quits without changes.
        driver.ok("ui.click", {"id": window_button(driver, "Close")["id"]})
        poll("the program to end", lambda: app.poll() is not None)
        check(app.returncode == 0, f"exit status {app.returncode}")
    finally:
        if app.poll() is None:
            app.terminate()
            app.wait(timeout=WAIT)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("frame3", ("Xvfb",), True, run))
