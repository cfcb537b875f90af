#!/usr/bin/env python3
"""Saving a JPEG 2000 picture with "Save Image As…", under a private X server.

Run by CTest from the repository root: image_save_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. filters/jpx.pdf shows four 306 x 396 JPEG 2000 pictures of
plain red, one in each quarter of a 612 x 792 page. The upper-left one (the third picture in
content order) is selected with "Edit text & images" and saved through its context menu into the
folder the scripted picker answers; the file there, "Image page 1 #3.png", must be a PNG of the
picture's own 306 x 396 pixels, all red. Screenshots are saved in the build folder as
e2e_image_save_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, choose_tool, CORPUS, active, check, decode_png_rgba, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page, wait_for)

SOURCE = os.path.join(CORPUS, "filters", "jpx.pdf")


def run(program, temp, display):
    folder = os.path.join(temp, "pictures")
    os.makedirs(folder)
    saved = os.path.join(folder, "Image page 1 #3.png")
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
        poll("the saved picture", lambda: os.path.exists(saved) and os.path.getsize(saved) > 0)
        save_screenshot(driver, program, "e2e_image_save_done.png")

        with open(saved, "rb") as f:
            width, height, rows = decode_png_rgba(f.read())
        check((width, height) == (306, 396), f"the picture's own size, not {width} x {height}")
        red = bytes([255, 0, 0, 255]) * width
        check(all(row == red for row in rows), "every pixel of the saved picture is plain red")


def main():
    return run_on_xvfb("image_save", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
