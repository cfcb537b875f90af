#!/usr/bin/env python3
"""Four views drawn for the eye, under a private X server: the Layers page with its one layer
shown and hidden, the Search page with its hits, the Stamps group's picker with a stamp chosen,
and the organise grid. Each view is checked for the widgets it must hold.

Run by CTest from the repository root: panel_looks_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. Screenshots are saved in the build folder as
e2e_panel_looks_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, active, check, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page)

LAYERED = os.path.join(CORPUS, "tagged", "utf16le-test.pdf")


def widgets(driver, label, role=None):
    return [w for w in driver.ok("ui.inspect", {"query": label})["widgets"]
            if w.get("label") == label and w.get("rect") and (role is None or w.get("role") == role)]


def click(driver, widget):
    x0, y0, x1, y1 = widget["rect"]
    driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})


def run(program, temp, display):
    with running_program(program, temp, display) as (_, driver):
        driver.ok("ui.open", {"path": os.path.abspath(LAYERED)})
        poll("the page's picture", lambda: (a := active(driver)) and a.get("pages_on_screen"))
        poll("the settled page", lambda: settled_page(driver))

        driver.ok("ui.set", {"key": "panel", "value": "layers"})
        poll("the Layers page", lambda: widgets(driver, "Layers"))
        rows = poll("a layer row", lambda: [w for w in driver.ok("ui.inspect", {"role": "ListItem"})["widgets"]
                                            if w.get("rect") and w["rect"][0] > 900])
        save_screenshot(driver, program, "e2e_panel_looks_layers.png")
        click(driver, rows[0])
        save_screenshot(driver, program, "e2e_panel_looks_layers_toggled.png")

        driver.ok("ui.set", {"key": "find", "value": "Heading"})
        driver.ok("ui.set", {"key": "panel", "value": "search"})
        poll("the search status", lambda: widgets(driver, "2 instances"))
        check(widgets(driver, "Page 1"), "a page heading over the hits")
        save_screenshot(driver, program, "e2e_panel_looks_search.png")

        driver.ok("ui.set", {"key": "tool", "value": "stamp"})
        sign_here = poll("the stamp rows", lambda: widgets(driver, "SIGN HERE", "Button"))
        click(driver, sign_here[0])
        poll("SIGN HERE chosen", lambda: widgets(driver, "SIGN HERE", "Button")[0].get("selected"))
        save_screenshot(driver, program, "e2e_panel_looks_stamps.png")

        driver.ok("ui.set", {"key": "organize", "value": "on"})
        poll("the page grid", lambda: active(driver)["organize"])
        save_screenshot(driver, program, "e2e_panel_looks_grid.png")
        # The document labels its page itself: the check box is found by the start of its name.
        poll("the card's check box",
             lambda: [w for w in driver.ok("ui.inspect", {"query": "Select page"})["widgets"]
                      if w.get("rect")])


def main():
    return run_on_xvfb("panel_looks", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
