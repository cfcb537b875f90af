#!/usr/bin/env python3
"""Editing an image in place with "Edit text & images", under a private X server.

Run by CTest from the repository root: image_edit_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf, mutool or the shared corpus is missing. On a copy of filters/image-streams-small.pdf (page 1
is 612 x 392 points with one image at 184,100 - 428,244): clicks the image, drags its
bottom-right corner, opens its context menu, crops it with the left handle and Done, marks it
for redaction and opens the link dialog over it from the same menu, saves, and checks the file
with qpdf and mutool. Screenshots are saved in the build folder as
e2e_image_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_settled, work_copy, page_to_screen, traced_image_box,  # noqa: E402
                            choose_tool, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page)

SOURCE = os.path.join(CORPUS, "filters", "image-streams-small.pdf")
PAGE_SIZE = (612.0, 392.0)


def run(program, temp, display):
    path = work_copy(temp, SOURCE, "images.pdf")
    with running_program(program, temp, display) as (app, driver):
        page = open_settled(driver, path)

        choose_tool(driver, "edit.edit_text", "edit-text")

        # A click selects the image: frame, tint and corner handles.
        centre = page_to_screen(page, 306, 172, PAGE_SIZE)
        driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
        state = wait_for(driver, "the selected image", lambda a: a["canvas"]["image_selection"])
        check(state["canvas"]["image_selection"]["image"] == 0, f"{state['canvas']}")
        save_screenshot(driver, program, "e2e_image_selected.png")

        # The bottom-right corner dragged right: one "Move image" that keeps the aspect ratio.
        driver.ok("ui.drag", {"from": page_to_screen(page, 428, 100, PAGE_SIZE), "to": page_to_screen(page, 489, 100, PAGE_SIZE)})
        wait_for(driver, "the resized image", lambda a: a["canvas"]["last_edit"] == "Move image")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_image_resized.png")

        # The context menu, then "Crop Image": the crop frame with its handles and buttons.
        driver.ok("ui.click", {"x": centre[0], "y": centre[1], "button": "right"})
        poll("the image menu", lambda: driver.call("ui.inspect", {"query": "Crop Image"})[1]
             .get("count", 0) >= 1)
        save_screenshot(driver, program, "e2e_image_menu.png")
        driver.ok("ui.click", {"label": "Crop Image"})
        wait_for(driver, "the crop mode",
                 lambda a: (a["canvas"]["image_selection"] or {}).get("cropping"))
        # The left edge's handle dragged 100 points in.
        left = page_to_screen(page, 184, 154, PAGE_SIZE)
        inside = page_to_screen(page, 284, 154, PAGE_SIZE)
        driver.ok("ui.drag", {"from": left, "to": inside})
        save_screenshot(driver, program, "e2e_image_cropping.png")
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the cropped image", lambda a: a["canvas"]["last_edit"] == "Crop image")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_image_cropped.png")

        # "Redact Image" marks the picture as it now shows and says so only once marked;
        # "Create Link…" opens the link dialog for a new link over it.
        def image_menu_entry(label):
            driver.ok("ui.click", {"x": centre[0], "y": centre[1], "button": "right"})
            poll("the image menu", lambda: driver.call("ui.inspect", {"query": label})[1]
                 .get("count", 0) >= 1)
            driver.ok("ui.click", {"label": label})

        image_menu_entry("Redact Image")
        poll("the redaction message", lambda: driver.state().get("notice") ==
             "The image is marked for redaction. Apply it with Redact a PDF")
        image_menu_entry("Create Link…")
        poll("the link dialog", lambda: driver.state()["dialog"] == "LinkProps")
        save_screenshot(driver, program, "e2e_image_link.png")
        driver.ok("ui.key", {"key": "Escape"})
        poll("the closed link dialog", lambda: driver.state()["dialog"] is None)

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        box = traced_image_box(path)
        check(box is not None, "mutool finds no image")
        check(abs((box[2] - box[0]) - 305) < 3 and abs((box[3] - box[1]) - 180) < 3,
              f"resized image placement: {box}")
        # The redaction mark as qpdf reads the saved file back.
        listed = subprocess.run(["qpdf", "--json", path], capture_output=True, text=True)
        check(listed.returncode == 0 and '"/Subtype": "/Redact"' in listed.stdout,
              f"no redaction mark saved: {listed.stderr}")
        drawn = subprocess.run(["mutool", "draw", "-q", "-o", os.path.join(os.path.dirname(path), "p.png"), path,
                                "1"], capture_output=True, text=True)
        check(drawn.returncode == 0, f"mutool draw: {drawn.stderr}")


def main():
    return run_on_xvfb("image_edit", ("Xvfb", "qpdf", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
