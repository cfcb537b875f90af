#!/usr/bin/env python3
"""Closed panels come back as they were, under a private X server.

Run by CTest from the repository root: panels_return_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. On tests/data/forms/push-buttons.pdf: the Tools panel closed from its tab's context
menu and brought back by choosing a tool, twice in a row and once after the Inspector was
closed, keeps its width (not half the window); with the Inspector closed as well, "Reset panel layout" brings back every panel of the default layout.
Screenshots are saved in the build folder as e2e_panels_return_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, click_widget, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot)

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")


def close_panel(driver, title):
    """Closes the panel titled `title` with "Close panel" in its tab's context menu."""
    tab = poll(f"the {title} tab", lambda: [w for w in labelled(driver, title)
                                            if w.get("role") == "Tab"])[0]
    x0, y0, x1, y1 = tab["rect"]
    driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2, "button": "right"})
    item = poll("the Close panel entry", lambda: [w for w in labelled(driver, "Close panel")
                                                  if w.get("role") == "MenuItem"])
    click_widget(driver, item[0])


def panel_right_edge(driver):
    """Where the document view begins: the left edge of its area."""
    tab = poll("the document view", lambda: labelled(driver, "Document", "Group"))
    return tab[0]["rect"][0]


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1440, "height": 920})
        poll("the window size", lambda: driver.state()["window"]["width"] == 1440)
        driver.ok("ui.open", {"path": os.path.abspath(FORM)})
        poll("the document", lambda: driver.state()["documents"])
        start = panel_right_edge(driver)
        check(start < 400, f"the Tools panel starts wide: the view begins at {start}")

        for round_ in (1, 2):
            close_panel(driver, "Tools")
            poll("the Tools panel closed", lambda: panel_right_edge(driver) < 60)
            driver.ok("ui.command", {"id": "edit.text"})
            poll("the Tools panel back", lambda: panel_right_edge(driver) > 60)
            back = panel_right_edge(driver)
            save_screenshot(driver, program, f"e2e_panels_return_tools_{round_}.png")
            check(abs(back - start) < 4,
                  f"round {round_}: the Tools panel came back {back} wide, not {start}")

        # Tools closed, then the Inspector beside the place it remembers: a tool still brings the
        # panel back at its width.
        close_panel(driver, "Tools")
        poll("the Tools panel closed", lambda: panel_right_edge(driver) < 60)
        close_panel(driver, "Inspector")
        poll("the Inspector closed", lambda: not labelled(driver, "Inspector"))
        driver.ok("ui.command", {"id": "edit.text"})
        poll("the Tools panel back", lambda: panel_right_edge(driver) > 60)
        back = panel_right_edge(driver)
        save_screenshot(driver, program, "e2e_panels_return_tools_alone.png")
        check(abs(back - start) < 4, f"the Tools panel came back {back} wide, not {start}")

        # Both closed; the reset brings back both.
        close_panel(driver, "Tools")
        poll("the Tools panel closed", lambda: panel_right_edge(driver) < 60)
        driver.ok("ui.command", {"id": "ui.dock.reset"})
        poll("the Inspector back", lambda: labelled(driver, "Inspector"))
        poll("the Tools panel back", lambda: abs(panel_right_edge(driver) - start) < 4)
        check(driver.state()["right_panel"], "the reset left the right panel empty")
        save_screenshot(driver, program, "e2e_panels_return_reset.png")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("panels_return", ("Xvfb",), False, run))
