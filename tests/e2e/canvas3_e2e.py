#!/usr/bin/env python3
"""Page grid drag and drop and signature badges on the page canvas, under a private X server.

Run by CTest from the repository root: canvas3_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. On a copy of pages/page-labels-11.pdf: drags the third
card before the first in the organise grid, saves and reads the page order back with qpdf.
Then opens a signed document and hovers its signature badge. Screenshots are saved in the build
folder as e2e_canvas3_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

PAGES = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
SIGNED = os.path.join(CORPUS, "signatures", "pyhanko-two-fields-signed-twice.pdf")
TOP_SPACE = 20.0
SIDE_RESERVE = 40.0


def page_objects(path):
    """The page dictionaries' object ids in page order."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=pages", path], check=True,
                         capture_output=True, text=True).stdout
    return [page["object"] for page in json.loads(out)["pages"]]


def card_rect(state, page):
    """Where the grid lays out a page's card, from the viewport and the grid zoom."""
    x0, y0, x1, _ = state["viewport"]
    zoom = state["grid_zoom"]
    cell = (44 + 146 * zoom, 88 + 194 * zoom)
    width = x1 - x0
    columns = max(1, int((width - SIDE_RESERVE) // cell[0]))
    offset = (width - columns * cell[0]) / 2
    row, column = divmod(page, columns)
    left = x0 + offset + column * cell[0]
    top = y0 + TOP_SPACE + row * cell[1]
    return [left, top, left + cell[0], top + cell[1]]


def grid_reorder(driver, program, work):
    document = os.path.join(work, "pages.pdf")
    shutil.copyfile(PAGES, document)
    before = page_objects(document)
    driver.ok("ui.open", {"path": document})
    poll("the first page", lambda: settled_page(driver))
    driver.ok("ui.set", {"key": "organize", "value": "on"})
    poll("the grid's thumbnails", lambda: active(driver)["organize"]
         and active(driver)["raster_memory"]["thumbnail_count"] >= 3)
    state = active(driver)
    third = card_rect(state, 2)
    first = card_rect(state, 0)
    check(third[1] == first[1], f"cards 1 and 3 share a row: {first} {third}")
    # From the third card's thumbnail to the gap just left of the first card.
    grab = [(third[0] + third[2]) / 2, third[1] + 80]
    drop = [first[0] + 6, first[1] + 80]
    driver.ok("ui.drag", {"from": grab, "to": drop, "steps": 12})
    poll("the queued page move",
         lambda: (active(driver)["canvas"] or {}).get("last_edit") not in (None, ""))
    save_screenshot(driver, program, "e2e_canvas3_grid_dropped.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    after = page_objects(document)
    check(len(after) == len(before), f"page count changed: {len(before)} -> {len(after)}")
    check(after[:3] == [before[2], before[0], before[1]],
          f"page order after the drop: {after[:3]} from {before[:3]}")
    driver.ok("ui.set", {"key": "organize", "value": "off"})


def signature_badge(driver, program, work):
    document = os.path.join(work, "signed.pdf")
    shutil.copyfile(SIGNED, document)
    widgets = widget_rects(document)
    check(widgets, "the signed document has signature widgets")
    driver.ok("ui.open", {"path": document})
    poll("the signed page", lambda: settled_page(driver) and active(driver)["pages_on_screen"])
    state = active(driver)
    page = state["pages_on_screen"][0]["rect"]
    width, height = page_size(document)
    x0, y0, x1, y1 = widgets[0]
    centre = [page[0] + (x0 + x1) / 2 / width * (page[2] - page[0]),
              page[1] + (height - (y0 + y1) / 2) / height * (page[3] - page[1])]
    driver.ok("ui.move", {"x": centre[0], "y": centre[1]})
    save_screenshot(driver, program, "e2e_canvas3_signature_badge.png")


def widget_rects(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    rects = []
    for value in json.loads(out)["qpdf"][1].values():
        entry = value.get("value") if isinstance(value, dict) else None
        if isinstance(entry, dict) and entry.get("/FT") == "/Sig" and entry.get("/Rect") \
                and entry.get("/V"):
            rect = entry["/Rect"]
            if rect[2] - rect[0] > 1 and rect[3] - rect[1] > 1:
                rects.append(rect)
    return rects


def page_size(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", path],
                         check=True, capture_output=True, text=True).stdout
    data = json.loads(out)
    first = data["pages"][0]["object"]
    page = data["qpdf"][1]["obj:" + first]["value"]
    box = page.get("/CropBox") or page.get("/MediaBox") or [0, 0, 612, 792]
    return box[2] - box[0], box[3] - box[1]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    with running_program(program, temp, display) as (app, driver):
        grid_reorder(driver, program, work)
        signature_badge(driver, program, work)


def main():
    return run_on_xvfb("canvas3", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
