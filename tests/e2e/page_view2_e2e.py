#!/usr/bin/env python3
"""The page view's tips, marquee zoom and the organise grid's frame, under a private X server.

Run by CTest from the repository root: page_view2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Rests the pointer in the lower-left quarter of the view (the page
size tip), zooms by a marquee drag and by a marquee click, pans with the middle button, and shows
the organise grid with its header and a hovered insertion gap; screenshots of each step are saved
in the build folder.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, closes_outside_side_panel, active, run_on_xvfb, CORPUS, check, poll,  # noqa: E402
                            running_program, save_screenshot, settled_page, labelled)

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def wait_for(driver, what, probe):
    def probed():
        state = active(driver)
        return state if state and probe(state) else None
    return poll(what, probed)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        state = wait_for(driver, "the first page's picture",
                         lambda a: a and a["pages_on_screen"] and a["raster_memory"]["page_count"])
        poll("the settled page", lambda: settled_page(driver))

        # The page-size tip shows while the pointer rests in the lower-left quarter of the view,
        # its bottom-left corner 14 points right of and above the pointer.
        x0, y0, x1, y1 = state["viewport"]
        driver.ok("ui.move", {"x": x0 + (x1 - x0) * 0.2, "y": y0 + (y1 - y0) * 0.8})
        settle(driver, 0.5)
        pointer = (x0 + (x1 - x0) * 0.2 + 2, y0 + (y1 - y0) * 0.8)
        driver.ok("ui.move", {"x": pointer[0], "y": pointer[1]})
        chip = poll("the page-size tip", lambda: [
            w for w in driver.ok("ui.inspect", {"query": "\u00d7"})["widgets"]
            if " \u00d7 " in w.get("label", "") and w.get("rect")] or None)
        left, _, _, bottom = chip[0]["rect"]
        # The text lies inside the tip's frame, by the frame's padding.
        check(0 <= left - (pointer[0] + 14) <= 10 and 0 <= (pointer[1] - 14) - bottom <= 10,
              f"the tip sits beside the pointer {pointer}: {chip[0]['rect']}")
        # The start-up notice of software drawing fades after 3.5 s: the screenshot waits for it.
        time.sleep(4)
        driver.ok("ui.move", {"x": x0 + (x1 - x0) * 0.2, "y": y0 + (y1 - y0) * 0.8})
        settle(driver)
        save_screenshot(driver, program, "e2e_page_view2_size_tip.png")

        # Marquee zoom: a drag over part of the page fills the view with it.
        driver.ok("ui.command", {"id": "view.marquee_zoom"})
        page = state["pages_on_screen"][0]["rect"]
        before = active(driver)["zoom_percent"]
        left, top = page[0] + 40, page[1] + 40
        # Escape before the release cancels the band: nothing is zoomed.
        driver.ok("ui.drag", {"from": [left, top], "to": [left + 150, top + 100], "steps": 6,
                              "key": "Escape"})
        settle(driver, 0.5)
        check(active(driver)["zoom_percent"] == before, "Escape during a marquee drag zoomed")
        driver.ok("ui.drag", {"from": [left, top], "to": [left + 150, top + 100], "steps": 6})
        state = wait_for(driver, "the marquee zoom", lambda a: a["zoom_percent"] > before * 2)
        poll("the zoomed page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_page_view2_marquee.png")
        zoomed = state["zoom_percent"]
        # A click zooms in by one and a half.
        x0, y0, x1, y1 = state["viewport"]
        driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})
        wait_for(driver, "the marquee click",
                 lambda a: abs(a["zoom_percent"] - min(zoomed * 1.5, 6400)) <= 1)

        # The middle button grabs the pages with any tool: dragged up and left, they follow the
        # pointer point for point.
        state = wait_for(driver, "the zoomed page listed", lambda a: a["pages_on_screen"])
        x0, y0, x1, y1 = state["viewport"]
        before = state["pages_on_screen"][0]
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        driver.ok("ui.drag", {"from": [cx, cy], "to": [cx - 60, cy - 150], "steps": 8,
                              "button": "middle"})

        def panned(a):
            moved = [p for p in a["pages_on_screen"] if p["page"] == before["page"]]
            return moved and abs(moved[0]["rect"][1] - (before["rect"][1] - 150)) <= 1.5 and \
                abs(moved[0]["rect"][0] - (before["rect"][0] - 60)) <= 1.5
        wait_for(driver, "the pages moved with the middle button", panned)

        # The organise grid: its header, and an insertion gap under the pointer.
        driver.ok("ui.set", {"key": "organize", "value": "on"})
        wait_for(driver, "the grid's thumbnails",
                 lambda a: a["organize"] and a["raster_memory"]["thumbnail_count"] >= 4)
        done = poll("the grid header", lambda: closes_outside_side_panel(driver) or None)
        check(done, "the grid header shows Close")
        gap = poll("an insertion gap", lambda: [
            w for w in driver.ok("ui.inspect", {"query": "Insert a file before page"})["widgets"]
            if w.get("label", "").startswith("Insert a file before page") and w.get("rect")] or None)
        gap = gap[1:] or gap  # the gap before the second card
        bounds = gap[0]["rect"]
        driver.ok("ui.move", {"x": (bounds[0] + bounds[2]) / 2, "y": (bounds[1] + bounds[3]) / 2})
        settle(driver, 0.5)
        save_screenshot(driver, program, "e2e_page_view2_grid.png")
        # The grid's Close lies below the window's own Close button in the title row.
        header_close = max(done, key=lambda w: w["rect"][1])
        driver.ok("ui.click", {"x": header_close["rect"][0] + 10, "y": header_close["rect"][1] + 10})
        wait_for(driver, "the page view again", lambda a: not a["organize"])

        quit_reply = driver.ok("ui.quit")
        check(quit_reply["quitting"], f"ui.quit: {quit_reply}")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("page_view2", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
