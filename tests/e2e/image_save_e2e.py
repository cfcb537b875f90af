#!/usr/bin/env python3
"""Saving a JPEG 2000 picture with "Save Image As…", under a private X server.

Run by CTest from the repository root: image_save_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. filters/jpx.pdf shows four 306 x 396 JPEG 2000 pictures of
plain red, one in each quarter of a 612 x 792 page. The upper-left one (the third picture in
content order) is selected with "Edit text & images" and saved through its context menu: a JPEG
2000 picture has no file of its own the program can write, so the status line says so, no folder
is asked for and nothing is written (a PNG of the page's drawing would pass for the picture's own
file). Screenshots are saved in the build folder as e2e_image_save_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, choose_tool, CORPUS, active, check, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page, wait_for)

SOURCE = os.path.join(CORPUS, "filters", "jpx.pdf")


def run(program, temp, display):
    folder = os.path.join(temp, "pictures")
    os.makedirs(folder)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(folder + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(SOURCE)})
        wait_for(driver, "the page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]

        choose_tool(driver, "edit.edit_text", "edit-text")

        corner = screen(page, 153, 594)
        driver.ok("ui.click", {"x": corner[0], "y": corner[1]})
        wait_for(driver, "the selected picture", lambda a: a["canvas"]["image_selection"])
        driver.ok("ui.click", {"x": corner[0], "y": corner[1], "button": "right"})
        poll("the picture menu", lambda: driver.call("ui.inspect", {"query": "Save Image As\u2026"})[1]
             .get("count", 0) >= 1)
        save_screenshot(driver, program, "e2e_image_save_menu.png")
        driver.ok("ui.click", {"label": "Save Image As\u2026"})
        refusal = "Couldn't save the image: JPEG 2000 images can't be exported yet"
        poll("the refusal", lambda: (driver.state().get("notice") or "") == refusal)
        save_screenshot(driver, program, "e2e_image_save_done.png")
        check(os.listdir(folder) == [], f"nothing written, not {os.listdir(folder)}")

def main():
    return run_on_xvfb("image_save", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
