#!/usr/bin/env python3
"""The installed fallback faces of the interface are put in its atlas only once a drawn text
needs one.

Run by CTest from the repository root: interface_fallbacks_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or the shared corpus is missing. With the installed fonts on, as by default, the window
shows a one-page file without needing any fallback; a second file whose name is Arabic and
Chinese then needs them: they are installed, and its tab shows the name's letters
(e2e_interface_fallbacks_tab.png in the build folder). With the installed fonts off the same name
needs nothing. In a fresh window, a Hebrew word typed inside a Latin line of a text box is drawn
from the first frame that shows it (no frame shown draws the missing-glyph sign meanwhile;
e2e_interface_fallbacks_hebrew.png).
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, run_on_xvfb, TEXT_PAGE, check, first_page_ready, poll,
                            running_program, save_screenshot, open_for_added_text,
                            wait_for)  # noqa: E402

NAME = "مرحبا 你好"
MIXED = "Room 12 \u05E9\u05DC\u05D5\u05DD abc"


def tab_labels(driver):
    return [w.get("label") or "" for w in driver.ok("ui.inspect", {"role": "Tab"})["widgets"]]


def open_named(driver, path):
    driver.ok("ui.open", {"path": path})
    poll("the tab of the Arabic and Chinese name",
         lambda: any(NAME in label for label in tab_labels(driver)))


def hebrew_in_a_latin_line(program, temp, display):
    with running_program(program, os.path.join(temp, "hebrew"), display,
                         FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        at = open_for_added_text(driver, os.path.abspath(TEXT_PAGE), 0.2)
        driver.ok("ui.click", at(0.3))
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
        driver.ok("ui.type", {"text": MIXED})
        until = time.monotonic() + 2
        while time.monotonic() < until:
            check(not driver.state()["missing_glyph_drawn"],
                  "a frame shown with the typed Hebrew draws the missing-glyph sign")
        save_screenshot(driver, program, "e2e_interface_fallbacks_hebrew.png")


def run(program, temp, display):
    hebrew_in_a_latin_line(program, temp, display)
    named = os.path.join(temp, NAME + ".pdf")
    shutil.copyfile(TEXT_PAGE, named)

    with running_program(program, os.path.join(temp, "on"), display, [TEXT_PAGE],
                         FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        poll("page 1", lambda: first_page_ready(driver))
        settle(driver, 0.5)  # frames drawn after the page: still nothing asks for a fallback
        stage = driver.state()["interface_fallbacks"]
        check(stage == "not needed", f"fallbacks with only Latin texts shown: {stage}")
        save_screenshot(driver, program, "e2e_interface_fallbacks_start.png")

        open_named(driver, named)
        poll("the fallbacks installed", lambda: driver.state()["interface_fallbacks"] == "installed")
        # Installed means baked into the atlas drawn with: the name's letters are drawn.
        settle(driver)
        check(not driver.state()["missing_glyph_drawn"], "the tab still draws a missing glyph")
        save_screenshot(driver, program, "e2e_interface_fallbacks_tab.png")

    with running_program(program, os.path.join(temp, "off"), display, [TEXT_PAGE]) as (app, driver):
        poll("page 1", lambda: first_page_ready(driver))
        open_named(driver, named)
        settle(driver, 0.5)
        stage = driver.state()["interface_fallbacks"]
        check(stage == "not needed", f"fallbacks with the installed fonts off: {stage}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("interface_fallbacks", ("Xvfb",), True, run))
