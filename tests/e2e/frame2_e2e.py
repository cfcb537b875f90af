#!/usr/bin/env python3
"""The window frame's display details driven like a user: a document whose file name is in a
right-to-left script shows as a tab, and the splitter between the docked panels resizes them.

Run by CTest from the repository root: frame2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the corpus is missing. Screenshots e2e_frame_*.png go to the build folder.
"""

import os
import shutil
import sys

from automation_e2e import settle, TEXT_PAGE, check, poll, run_on_xvfb, running_program, save_screenshot

HEBREW_NAME = "\u05d3\u05d5\u05d7 \u05e9\u05e0\u05ea\u05d9 2024.pdf"


def inspect(driver, **params):
    return driver.ok("ui.inspect", params)["widgets"]


def splitters(driver):
    """The vertical splitter bands of the docked panels (taller than wide)."""
    return [w for w in inspect(driver, query="Resize panels")
            if w.get("label") == "Resize panels" and w.get("rect")
            and w["rect"][3] - w["rect"][1] > w["rect"][2] - w["rect"][0]]


def check_right_to_left_tab(driver, program, temp):
    path = os.path.join(temp, HEBREW_NAME)
    shutil.copyfile(TEXT_PAGE, path)
    driver.ok("ui.open", {"path": path})
    poll("the Hebrew tab", lambda: any(d["name"] == HEBREW_NAME
                                       for d in driver.state()["documents"]))
    tabs = [w for w in inspect(driver, role="Tab") if HEBREW_NAME[:3] in w.get("label", "")]
    check(tabs, "the tab of the Hebrew-named document is in the widget tree")
    settle(driver)
    save_screenshot(driver, program, "e2e_frame_rtl_tab.png")


def check_splitter_drag(driver, program):
    before = splitters(driver)
    check(before, "a splitter between the docked panels")
    band = min(before, key=lambda w: w["rect"][0])
    x = (band["rect"][0] + band["rect"][2]) / 2
    y = (band["rect"][1] + band["rect"][3]) / 2
    docking = driver.state()["docking"]
    driver.ok("ui.drag", {"from": [x, y], "to": [x + 60, y], "steps": 6})
    poll("the layout after the drag", lambda: driver.state()["docking"] != docking)
    after = [w for w in splitters(driver) if abs(w["rect"][1] - band["rect"][1]) < 2]
    check(after, "the splitter is still there")
    moved = min(after, key=lambda w: abs(w["rect"][0] - band["rect"][0] - 60))
    check(abs(moved["rect"][0] - band["rect"][0] - 60) < 4,
          f"the splitter followed the pointer: {band['rect']} -> {moved['rect']}")
    settle(driver)
    save_screenshot(driver, program, "e2e_frame_dock_resized.png")


def run(program, temp, display):
    # The installed faces, as a user has them: the built-in ones have no Hebrew, and the tab
    # would show its title as question marks.
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (_, driver):
        driver.ok("ui.resize", {"width": 1280, "height": 800})
        poll("the window size", lambda: driver.state()["window"]["width"] == 1280)
        check_right_to_left_tab(driver, program, temp)
        check_splitter_drag(driver, program)


def main():
    return run_on_xvfb("frame2", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
