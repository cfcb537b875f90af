#!/usr/bin/env python3
"""Arrow keys moving selected objects, and the dots of the side-panel switcher, under a private X
server.

Run by CTest from the repository root: nudge_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf,
mutool or the shared corpus is missing. On a form with comments and an attachment the rail's
Comments, Form fields and Attachments buttons carry a dot and Layers does not. A paragraph picked
with a band moves with Shift+Right and stays selected. On a copy of
filters/image-streams-small.pdf (612 x 392 points, one image) "Edit text & images" selects the
image; Shift+Right, Down, then Right with the view turned a quarter move it
by (10, -1) and then (0, +1) page units; the saved file is traced with mutool. Screenshots are
saved in the build folder as e2e_nudge_*.png.
"""

import base64
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen, traced_image_box, choose_tool, active, build_folder, check, click_widget, CORPUS,  # noqa: E402
                            decode_png_rgba, labelled, poll, run_on_xvfb, running_program,
                            settled_page, wait_for)

FORM = os.path.join(CORPUS, "forms", "form-fields-and-annotations.pdf")
IMAGES = os.path.join(CORPUS, "filters", "image-streams-small.pdf")
TEXT = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
PAGE_SIZE = (612.0, 392.0)


def open_document(driver, path):
    driver.ok("ui.open", {"path": path})
    name = os.path.basename(path)
    poll(f"{name} in front", lambda: any(d.get("active") and d.get("name") == name
                                         for d in driver.state()["documents"]))
    wait_for(driver, "the page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))


def screenshot(driver, program, name):
    png = base64.b64decode(driver.ok("ui.screenshot")["png_base64"])
    with open(os.path.join(build_folder(program), name), "wb") as f:
        f.write(png)
    return decode_png_rgba(png)


def rail_dots(driver, program):
    buttons = {}
    for label in ("Comments", "Bookmarks", "Page thumbnails", "Form fields", "Layers",
                  "Attachments"):
        found = poll(f"the {label} button", lambda: labelled(driver, label, "button"))
        buttons[label] = found[0]["rect"]
    # A selected button never carries a dot: Comments must give the side area up first.
    click_widget(driver, {"rect": buttons["Page thumbnails"]})
    poll("the Pages panel", lambda: driver.state().get("right_panel") == "Pages")
    # The pointer leaves the rail, so no hover text covers the buttons below.
    x0, y0, _, _ = buttons["Page thumbnails"]
    driver.ok("ui.move", {"x": x0 - 400, "y": y0 + 300})
    poll("the settled page", lambda: settled_page(driver))
    _, _, rows = screenshot(driver, program, "e2e_nudge_rail.png")

    def dot(label):
        x0, y0, x1, _ = buttons[label]
        x, y = int(x1 - 8), int(y0 + 8)
        return tuple(rows[y][4 * x:4 * x + 3])

    plain = dot("Layers")  # the form has no layers
    for label in ("Comments", "Form fields", "Attachments"):
        check(dot(label) != plain, f"no dot on {label}: {dot(label)}")
    check(dot("Bookmarks") == plain, f"a dot on Bookmarks: {dot('Bookmarks')}")


def nudged(driver, key, modifiers=None):
    params = {"key": key}
    if modifiers:
        params["modifiers"] = modifiers
    driver.ok("ui.key", params)
    wait_for(driver, f"the move by {key}",
             lambda a: a["canvas"]["last_edit"] == "Move image" and not a["canvas"]["pending_edit"])
    poll("the redrawn page", lambda: settled_page(driver))


def nudge_image(driver, program, path):
    start = traced_image_box(path)
    open_document(driver, path)
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    x, y = page_to_screen(page, 306, 172, PAGE_SIZE)
    driver.ok("ui.click", {"x": x, "y": y})
    wait_for(driver, "the selected image", lambda a: a["canvas"]["image_selection"])
    nudged(driver, "ArrowRight", ["shift"])
    nudged(driver, "ArrowDown")
    check(active(driver)["canvas"]["image_selection"], "the image selection was lost")
    screenshot(driver, program, "e2e_nudge_image.png")
    # A quarter turn of the view: the screen's right is the page's up.
    rotate = poll("the rotate button", lambda: [
        w for w in driver.ok("ui.inspect", {"query": "Rotate view clockwise"})["widgets"]
        if (w.get("label") or "").startswith("Rotate view clockwise")])
    click_widget(driver, rotate[0])
    wait_for(driver, "the turned page", lambda a: a["pages_on_screen"] and (
        (r := a["pages_on_screen"][0]["rect"])[3] - r[1] > r[2] - r[0]))
    nudged(driver, "ArrowRight")
    screenshot(driver, program, "e2e_nudge_turned.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not active_dirty(driver))
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    # Right 10 and down 1, then the turned view's right (the page's up) takes the 1 back.
    box = traced_image_box(path)
    expected = tuple(v + d for v, d in zip(start, (10, 0, 10, 0)))
    check(box is not None and all(abs(b - e) < 0.01 for b, e in zip(box, expected)),
          f"image placement {box}, expected {expected}")


def nudge_paragraph(driver, program, path):
    # A band over the page's one paragraph selects it; each arrow press moves it and keeps it
    # selected for the next.
    open_document(driver, path)
    driver.ok("ui.set", {"key": "quick", "value": "edit-text"})
    poll("the Edit text & images tool", lambda: driver.state().get("quick_tool") == "edit-text")
    page = active(driver)["pages_on_screen"][0]["rect"]
    w, h = page[2] - page[0], page[3] - page[1]
    driver.ok("ui.drag", {"from": [page[0] + 20, page[1] + 20],
                          "to": [page[0] + 0.9 * w, page[1] + 0.5 * h], "steps": 10})
    wait_for(driver, "the selected paragraph", lambda a: a["canvas"]["selected_objects"] == 1)
    for _ in range(2):
        driver.ok("ui.key", {"key": "ArrowRight", "modifiers": ["shift"]})
        state = wait_for(driver, "the moved paragraph",
                         lambda a: a["canvas"]["last_edit"] == "Move object"
                         and not a["canvas"]["pending_edit"])
        check(state["canvas"]["selected_objects"] == 1,
              f"selection after a move: {state['canvas']}")
    poll("the redrawn page", lambda: settled_page(driver))
    screenshot(driver, program, "e2e_nudge_objects.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not active_dirty(driver))


def active_dirty(driver):
    return any(d.get("active") and d.get("dirty") for d in driver.state()["documents"])


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    images = os.path.join(work, "images.pdf")
    shutil.copyfile(IMAGES, images)
    text = os.path.join(work, "text.pdf")
    shutil.copyfile(TEXT, text)
    with running_program(program, temp, display) as (app, driver):
        open_document(driver, FORM)
        rail_dots(driver, program)
        nudge_paragraph(driver, program, text)
        nudge_image(driver, program, images)
        driver.ok("ui.quit")
        poll("the program's end", lambda: app.poll() is not None)


def main():
    return run_on_xvfb("nudge", ("Xvfb", "qpdf", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
