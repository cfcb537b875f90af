#!/usr/bin/env python3
"""The page view driven through the automation socket under a private X server.

Run by CTest from the repository root: page_view_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
mutool or the shared corpus is missing. Opens an eleven-page document, goes to pages by option
and by keys, zooms by option and by keys, switches to the two-page layout with a cover page, and
compares the page on screen at 150 % with mutool's drawing, finds a word and steps through its
hits, and shows the organise grid; screenshots of each step are saved in the build folder.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, run_on_xvfb, CORPUS, check, compare_page, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def wait_for(driver, what, probe):
    """The active tab's state once `probe` holds for it."""
    def probed():
        state = active(driver)
        return state if state and probe(state) else None
    return poll(what, probed)


def key(driver, name, *modifiers):
    params = {"key": name}
    if modifiers:
        params["modifiers"] = list(modifiers)
    driver.ok("ui.key", params)


def shown_pages(state):
    return [p["page"] for p in state["pages_on_screen"]]


def find_counter(driver, text):
    """The find bar's counter when it reads `text`."""
    found = driver.ok("ui.inspect", {"role": "label", "query": text})["widgets"]
    return any(w.get("label") == text for w in found)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        state = wait_for(driver, "the first page's picture",
                         lambda a: a and a["pages_on_screen"] and a["raster_memory"]["page_count"])
        check(state["fit"] == "Width" and state["page"] == 1, f"a new tab: {state}")
        save_screenshot(driver, program, "e2e_page_view_open.png")

        driver.ok("ui.set", {"key": "page", "value": "5"})
        state = wait_for(driver, "page 5", lambda a: a["page"] == 5 and 5 in shown_pages(a))
        key(driver, "End")
        state = wait_for(driver, "the last page", lambda a: a["page"] == 11 and 11 in shown_pages(a))
        key(driver, "Home")
        wait_for(driver, "the first page again", lambda a: a["page"] == 1)

        driver.ok("ui.set", {"key": "zoom", "value": "150%"})
        state = wait_for(driver, "150 %", lambda a: a["zoom_percent"] == 150)
        check(state["fit"] == "None", f"a chosen zoom stops fitting: {state['fit']}")
        key(driver, "Equals", "ctrl")
        wait_for(driver, "200 % by Ctrl+=", lambda a: a["zoom_percent"] == 200)
        key(driver, "Minus", "ctrl")
        wait_for(driver, "150 % by Ctrl+-", lambda a: a["zoom_percent"] == 150)
        driver.ok("ui.set", {"key": "zoom", "value": "1%"})
        wait_for(driver, "the smallest zoom", lambda a: a["zoom_percent"] == 8)
        save_screenshot(driver, program, "e2e_page_view_zoomed_out.png")

        # At 150 % a page point is two screen pixels: mutool draws the same at 144 dpi.
        driver.ok("ui.set", {"key": "zoom", "value": "150%"})
        wait_for(driver, "150 %", lambda a: a["zoom_percent"] == 150)
        key(driver, "Home")
        wait_for(driver, "the first page's top in view",
                 lambda a: a["pages_on_screen"][0]["rect"][1] >= a["viewport"][1])
        page = poll("the settled page", lambda: settled_page(driver))
        compare_page(driver, temp, page, DOCUMENT)
        save_screenshot(driver, program, "e2e_page_view_150.png")

        # Find: every page says "Original page N"; the hits grow as the page texts arrive.
        key(driver, "F", "ctrl")
        wait_for(driver, "the find bar", lambda a: a["find_open"])
        driver.ok("ui.type", {"text": "Original"})
        poll("all eleven hits", lambda: find_counter(driver, "1 of 11"))
        key(driver, "G", "ctrl")
        poll("the second hit", lambda: find_counter(driver, "2 of 11"))
        wait_for(driver, "the second hit's page", lambda a: a["page"] == 2)
        save_screenshot(driver, program, "e2e_page_view_find.png")
        key(driver, "Escape")
        wait_for(driver, "the find bar closed", lambda a: not a["find_open"])
        key(driver, "Home")
        wait_for(driver, "the first page", lambda a: a["page"] == 1)

        driver.ok("ui.command", {"id": "view.layout.two_up"})
        driver.ok("ui.command", {"id": "view.layout.cover"})
        driver.ok("ui.command", {"id": "view.fit_one_page"})
        driver.ok("ui.command", {"id": "view.layout.two_up"})
        state = wait_for(driver, "the two-page layout",
                         lambda a: a["layout"] == "TwoUp" and a["pages_on_screen"])
        # The cover stands alone on the right: page 1 lies right of the view's middle.
        first = state["pages_on_screen"][0]
        middle = (state["viewport"][0] + state["viewport"][2]) / 2
        check(first["page"] == 1 and first["rect"][0] > middle, f"cover page: {first}")
        key(driver, "PageDown")
        state = wait_for(driver, "the next spread", lambda a: a["page"] == 2)
        check(shown_pages(state) == [2, 3], f"spread after the cover: {shown_pages(state)}")
        poll("the spread's pictures", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_page_view_two_up.png")
        # The organise grid shows every page as a thumbnail card.
        driver.ok("ui.set", {"key": "organize", "value": "on"})
        wait_for(driver, "the grid's thumbnails",
                 lambda a: a["organize"] and a["raster_memory"]["thumbnail_count"] >= 4)
        save_screenshot(driver, program, "e2e_page_view_grid.png")
        driver.ok("ui.set", {"key": "organize", "value": "off"})
        wait_for(driver, "the page view again", lambda a: not a["organize"])

        quit_reply = driver.ok("ui.quit")
        check(quit_reply["quitting"], f"ui.quit: {quit_reply}")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("page_view", ("Xvfb", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
