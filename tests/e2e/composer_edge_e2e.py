#!/usr/bin/env python3
"""A sticky-note composer opened near the window's bottom edge keeps its buttons on screen.

Run by CTest from the repository root: composer_edge_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. In a 1200x800 window on tests/data/forms/push-buttons.pdf, a note composer is
opened 20 pixels above the bottom edge and typed into; Escape asks "Discard the typed text?",
and the whole composer, "Keep editing" and "Discard" included, lies inside the window. The
screenshot is saved in the build folder as e2e_composer_edge.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page, wait_for)

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
WIDTH, HEIGHT = 1200, 800


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": WIDTH, "height": HEIGHT})
        driver.ok("ui.open", {"path": FORM})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        # Larger than the view, so that the page runs past the window's bottom edge.
        driver.ok("ui.set", {"key": "zoom", "value": "150%"})
        poll("the page past the bottom edge",
             lambda: active(driver)["pages_on_screen"][0]["rect"][3] > HEIGHT - 20)
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        check(page[3] > HEIGHT - 20, f"the page does not reach the bottom edge: {page}")
        choose_tool(driver, "comment.note", "note")
        driver.ok("ui.click", {"x": (page[0] + page[2]) / 2, "y": HEIGHT - 20})
        wait_for(driver, "the note composer", lambda a: a["canvas"]["composer_open"])
        driver.ok("ui.type", {"text": "Near the edge"})
        driver.ok("ui.key", {"key": "Escape"})
        poll("the discard question", lambda: labelled(driver, "Discard the typed text?"))
        for name in ("Keep editing", "Discard"):
            button = poll(f"the {name} button", lambda: labelled(driver, name, "Button"))[0]
            x0, y0, x1, y1 = button["rect"]
            check(0 <= x0 and x1 <= WIDTH and 0 <= y0 and y1 <= HEIGHT,
                  f"{name} lies outside the {WIDTH}x{HEIGHT} window: {button['rect']}")
        save_screenshot(driver, program, "e2e_composer_edge.png")
        driver.ok("ui.click", {"label": "Keep editing"})
        poll("the question answered", lambda: not labelled(driver, "Discard the typed text?"))
        check(active(driver)["canvas"]["composer_open"], "Keep editing closed the composer")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("composer_edge", ("Xvfb",), False, run))
