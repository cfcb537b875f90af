#!/usr/bin/env python3
"""The crop's "Cancel" and "Done" over the text below a picture, under a private X server.

Run by CTest from the repository root: image_crop_buttons_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf or the shared corpus is missing. On a copy of filters/dct-jpeg.pdf (an A4 page,
its picture at 147.6,412.6 - 447.6,612.6 with a paragraph starting 16 points under it): with
"Edit text & images" the picture is cropped twice. The buttons sit just under the picture, over
the paragraph's first line, and a click on them must end the crop, not open the paragraph:
"Cancel" leaves the picture selected and writes nothing, "Done" after a handle drag writes one
"Crop image". The saved file is checked with qpdf and pdftotext. Screenshots are saved in the
build folder as e2e_crop_buttons_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_settled, work_copy, page_to_screen, choose_tool,  # noqa: E402
                            active, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page)

SOURCE = os.path.join(CORPUS, "filters", "dct-jpeg.pdf")
PAGE_SIZE = (595.276, 841.89)
IMAGE = (147.638, 412.576, 447.638, 612.576)  # x0, y0, x1, y1, y up
LINE = (386.9, 396.8)  # the bottom and top of the paragraph's first line under the picture


def canvas(driver):
    return active(driver)["canvas"]


def start_crop(driver, centre):
    driver.ok("ui.click", {"x": centre[0], "y": centre[1], "button": "right"})
    poll("the image menu", lambda: driver.call("ui.inspect", {"query": "Crop Image"})[1]
         .get("count", 0) >= 1)
    driver.ok("ui.click", {"label": "Crop Image"})
    wait_for(driver, "the crop mode", lambda a: (a["canvas"]["image_selection"] or {}).get("cropping"))


def run(program, temp, display):
    path = work_copy(temp, SOURCE, "picture.pdf")
    with running_program(program, temp, display) as (app, driver):
        page = open_settled(driver, path)
        choose_tool(driver, "edit.edit_text", "edit-text")

        centre = page_to_screen(page, (IMAGE[0] + IMAGE[2]) / 2, (IMAGE[1] + IMAGE[3]) / 2, PAGE_SIZE)
        driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
        wait_for(driver, "the selected image", lambda a: a["canvas"]["image_selection"])

        # The buttons are 22 points high, 6 under the crop's bottom edge, "Done" ending at its
        # right edge and "Cancel" 6 points before "Done". The click goes where a button and the
        # line of text overlap.
        crop_right, crop_bottom = page_to_screen(page, IMAGE[2], IMAGE[1], PAGE_SIZE)
        line_top = page_to_screen(page, 0, LINE[1], PAGE_SIZE)[1]
        line_bottom = page_to_screen(page, 0, LINE[0], PAGE_SIZE)[1]
        y = min(max((line_top + line_bottom) / 2, crop_bottom + 8), crop_bottom + 26)
        check(line_top < y < line_bottom, f"the text line {line_top}..{line_bottom} is not under "
                                          f"the buttons at {crop_bottom + 6}..{crop_bottom + 28}")
        done = (crop_right - 10, y)
        cancel = (crop_right - 90, y)

        start_crop(driver, centre)
        save_screenshot(driver, program, "e2e_crop_buttons_cropping.png")
        driver.ok("ui.click", {"x": cancel[0], "y": cancel[1]})
        state = wait_for(driver, "the crop cancelled",
                         lambda a: not (a["canvas"]["image_selection"] or {}).get("cropping"))
        check(state["canvas"]["image_selection"] is not None,
              f"cancel dropped the picture's selection: {state['canvas']}")
        check(state["canvas"]["open_paragraph"] is None,
              f"cancel opened the paragraph under it: {state['canvas']['open_paragraph']}")
        check(state["canvas"]["last_edit"] is None, f"cancel wrote {state['canvas']['last_edit']}")

        # A crop that leaves the left third out, accepted with "Done".
        start_crop(driver, centre)
        middle = (IMAGE[1] + IMAGE[3]) / 2
        driver.ok("ui.drag", {"from": page_to_screen(page, IMAGE[0], middle, PAGE_SIZE),
                              "to": page_to_screen(page, IMAGE[0] + 100, middle, PAGE_SIZE)})
        driver.ok("ui.click", {"x": done[0], "y": done[1]})
        state = wait_for(driver, "the cropped image", lambda a: a["canvas"]["last_edit"] == "Crop image")
        check(state["canvas"]["open_paragraph"] is None,
              f"done opened the paragraph under it: {state['canvas']['open_paragraph']}")
        check(not (state["canvas"]["image_selection"] or {}).get("cropping", True),
              f"the crop did not end: {state['canvas']['image_selection']}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_crop_buttons_cropped.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
        check("Stet clita kasd gubergren" in text, "the page's text went missing")


def main():
    return run_on_xvfb("image_crop_buttons", ("Xvfb", "qpdf", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
