#!/usr/bin/env python3
"""In Read mode the comment tool's options bar leaves the page's top, where its title is, under
Xvfb.

Run by CTest from the repository root: read_mode_comment_bar_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or the shared corpus is missing. from-users/tracemonkey.pdf in Read mode, whose view
has no tool strip, with the rectangle tool chosen: the bar's buttons stand at the view's foot,
clear of the top half of the page, whose title they covered at the view's top corner. The
screenshot is saved in the build folder as e2e_read_mode_comment_bar.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, active, check, choose_tool, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page)

DOCUMENT = os.path.join(CORPUS, "from-users", "tracemonkey.pdf")


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1280, "height": 800})
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "view.read_mode"})
        choose_tool(driver, "comment.square", "square")
        opacity = poll("the bar's opacity button", lambda: labelled(driver, "Opacity", "Button"))
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_read_mode_comment_bar.png")
        view = active(driver)["viewport"]
        page = active(driver)["pages_on_screen"][0]["rect"]
        bar = opacity[0]["rect"]
        check(view[0] <= bar[0] and bar[3] <= view[3], f"the bar {bar} leaves the view {view}")
        middle = page[1] + (min(page[3], view[3]) - page[1]) / 2
        check(bar[1] > middle, f"the bar {bar} stands over the top half of the page {page}")
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("read_mode_comment_bar", ("Xvfb",), True, run))
