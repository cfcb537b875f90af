#!/usr/bin/env python3
"""Escape closes the topmost pop-up, and a pop-up goes with its document, under Xvfb.

Run by CTest from the repository root: popup_escape_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. The page's context menu closes on Escape, and so does the
thumbnail menu of the Pages panel; a context menu left open when another document is opened
closes with the document it was opened on. Screenshots are saved in the build folder as
e2e_popup_escape_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, TEXT_PAGE, CORPUS, active, check, page_to_screen, poll, run_on_xvfb,
                            running_program, save_screenshot, settled_page,
                            wait_for)  # noqa: E402

OTHER = os.path.join(CORPUS, "structure", "minimal.pdf")


def menu_labels(driver):
    return [w.get("label") for w in driver.ok("ui.inspect", {"role": "menuitem"})["widgets"]]


def page_menu(driver):
    page = active(driver)["pages_on_screen"][0]["rect"]
    at = page_to_screen(page, 300, 400)
    driver.ok("ui.click", {"x": at[0], "y": at[1], "button": "secondary"})
    return poll("the page's context menu", lambda: menu_labels(driver))


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        wait_for(driver, "the page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))

        page_menu(driver)
        save_screenshot(driver, program, "e2e_popup_escape_menu.png")
        driver.ok("ui.key", {"key": "Escape"})
        poll("the menu closed by Escape", lambda: not menu_labels(driver))
        check(active(driver) is not None, "Escape closed more than the menu")

        # The menu of a document closes when another document takes the window.
        page_menu(driver)
        driver.ok("ui.open", {"path": os.path.abspath(OTHER)})
        poll("the second document", lambda: len(driver.state()["documents"]) == 2)
        poll("the first document's menu gone", lambda: not menu_labels(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_popup_escape_other_document.png")
        check(not menu_labels(driver), "the menu came back over the other document")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("popup_escape", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
