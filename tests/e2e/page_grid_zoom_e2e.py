#!/usr/bin/env python3
"""Large images of the organise grid's cells, under a private X server.

Run by CTest from the repository root: page_grid_zoom_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. On the 11-page document in the organise view: at grid zoom
1 the cards show the ordinary thumbnails and no large image is held; zoomed to 3 (Larger pages
five times) the cards on screen ask for and draw images of their own, wider than any thumbnail;
zoomed back out, every large image is released. Screenshots are saved in the build folder as
e2e_page_grid_zoom_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, run_on_xvfb, check, poll, running_program,  # noqa: E402
                            save_screenshot, settled_page, labelled, click_widget)
from canvas3_e2e import PAGES  # noqa: E402

# The ordinary thumbnail fits a page into 240 by 320 pixels at most.
THUMBNAIL_WIDTH = 240


def memory(driver):
    return active(driver)["raster_memory"]


def zoom_until(driver, tooltip, done):
    """Clicks the grid header's zoom button until the grid zoom satisfies `done`."""
    for _ in range(8):
        zoom = active(driver)["grid_zoom"]
        if done(zoom):
            return
        button = poll(tooltip, lambda: [w for w in labelled(driver, tooltip, "Button")
                                        if w.get("enabled", True)])[0]
        click_widget(driver, button)
        poll("the zoom changed", lambda: active(driver)["grid_zoom"] != zoom)
    check(done(active(driver)["grid_zoom"]), f"grid zoom {active(driver)['grid_zoom']}")


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(PAGES)})
        poll("the first page", lambda: settled_page(driver))
        driver.ok("ui.set", {"key": "organize", "value": "on"})
        poll("the grid's thumbnails", lambda: active(driver)["organize"]
             and memory(driver)["thumbnail_count"] >= 3 and memory(driver)["pending_requests"] == 0)
        check(memory(driver)["grid_count"] == 0, f"large images at zoom 1: {memory(driver)}")
        save_screenshot(driver, program, "e2e_page_grid_zoom_1.png")

        zoom_until(driver, "Larger pages", lambda z: z >= 2.99)
        poll("large cell images", lambda: memory(driver)["grid_count"] >= 1
             and memory(driver)["pending_requests"] == 0)
        widest = memory(driver)["grid_widest"]
        check(widest > THUMBNAIL_WIDTH, f"the widest large image: {widest} pixels")
        save_screenshot(driver, program, "e2e_page_grid_zoom_3.png")

        zoom_until(driver, "Smaller pages", lambda z: z <= 1.0)
        poll("the large images released", lambda: memory(driver)["grid_count"] == 0)
        driver.ok("ui.quit")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("page_grid_zoom", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
