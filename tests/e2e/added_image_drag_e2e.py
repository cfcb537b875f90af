#!/usr/bin/env python3
"""A picture just added with "Add image…" is dragged to a new place, driven through the
automation socket under a private X server.

Run by CTest from the repository root: added_image_drag_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf, mutool or the shared corpus is missing. Adds a picked picture to a copy of a page,
saves it, drags the still-selected picture by 120 x 90 pixels and saves again: qpdf accepts the
file, and mutool finds the picture moved by that offset in page units, its size unchanged.
Saves screenshots before and after the drag.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, run_on_xvfb, CORPUS, check, poll,  # noqa: E402
                            running_program, save_screenshot, settled_page, traced_image_box)
from commands3_e2e import write_png  # noqa: E402

SOURCE = os.path.join(CORPUS, "pages", "boxes.pdf")
CROP = (572.0, 732.0)  # the first page's crop box, which mutool traces and the view shows
OFFSET = (120, 90)


def saved(driver, path):
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    box = traced_image_box(path)
    check(box is not None, "mutool finds no picture")
    return box


def run(program, temp, display):
    path = os.path.join(temp, "boxes.pdf")
    shutil.copyfile(SOURCE, path)
    os.chmod(path, 0o644)
    logo = os.path.join(temp, "logo.png")
    write_png(logo, 80, 40, (30, 90, 200))
    picker = os.path.join(temp, "answers")
    with open(picker, "w") as f:
        f.write(logo + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": path})
        page = poll("the page", lambda: settled_page(driver))["rect"]
        driver.ok("ui.command", {"id": "edit.image"})
        poll("the added picture selected",
             lambda: driver.state()["active"]["canvas"]["selected_item"] == 0)
        check(driver.state()["mode"].lower().startswith("edit"),
              f"the added picture leaves the window in the Edit workspace: {driver.state()['mode']}")
        before = saved(driver, path)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_added_image_placed.png")

        per_point = (page[2] - page[0]) / CROP[0]
        centre = [page[0] + (before[0] + before[2]) / 2 * per_point,
                  page[1] + (before[1] + before[3]) / 2 * per_point]
        driver.ok("ui.drag", {"from": centre,
                              "to": [centre[0] + OFFSET[0], centre[1] + OFFSET[1]]})
        poll("the moved picture", lambda: driver.state()["documents"][0]["dirty"])
        after = saved(driver, path)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_added_image_dragged.png")

        moved = (after[0] - before[0], after[1] - before[1])
        wanted = (OFFSET[0] / per_point, OFFSET[1] / per_point)
        check(all(abs(m - w) < 1.5 for m, w in zip(moved, wanted)),
              f"the picture moved by {moved}, not {wanted}: {before} -> {after}")
        check(abs((after[2] - after[0]) - (before[2] - before[0])) < 0.5 and
              abs((after[3] - after[1]) - (before[3] - before[1])) < 0.5,
              f"the picture changed size: {before} -> {after}")

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("added_image_drag", ("Xvfb", "qpdf", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
