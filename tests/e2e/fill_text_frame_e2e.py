#!/usr/bin/env python3
"""Fill & Sign text is saved without a frame, in a box that holds its descenders, under Xvfb.

Run by CTest from the repository root: fill_text_frame_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf, pdftoppm, pdftotext or the shared corpus is missing. On a copy of tagged/pdfua-and-pdfa.pdf the
Fill & Sign text tool types "Filled by Anna, 31.12.2026", which its box shows from the first
letter, across more than half of its width; a click away commits it and Save As writes a copy.
qpdf --json reads the FreeText back: no border (a /BS width of 0) and a box at least
10 × 1.2 + 6 points high for the 10 point text a first start types. pdftoppm draws the box's
region: no edge of the box is a dark line, and the dark pixels of "y" and "g" reach below the
baseline inside it; pdftotext reads the whole text on one line inside the box.
Screenshots are saved in the build folder as e2e_fill_text_frame_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, decode_png_rgba, poll,  # noqa: E402
                            read_ppm, run_on_xvfb, running_program, save_screenshot,
                            settled_page, wait_for, CORPUS)

DOCUMENT = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")
TEXT = "Filled by Anna, 31.12.2026"
DPI = 288


def point_on(page, fx, fy):
    return [page[0] + fx * (page[2] - page[0]), page[1] + fy * (page[3] - page[1])]


def fill_sign_text(path):
    listed = subprocess.run(["qpdf", "--json=1", "--json-key=objects", path], check=True,
                            capture_output=True, text=True).stdout
    for value in json.loads(listed)["objects"].values():
        if isinstance(value, dict) and value.get("/Subtype") == "/FreeText":
            return value
    return None


def page_height(path):
    listed = subprocess.run(["qpdf", "--json=1", "--json-key=pages", "--json-key=objects", path],
                            check=True, capture_output=True, text=True).stdout
    data = json.loads(listed)
    page = data["objects"][data["pages"][0]["object"]]
    return float(page["/MediaBox"][3])


def dark(row, x):
    r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
    return r + g + b < 3 * 96


def shown_from_start(driver, program, at):
    """Whether the open entry's box at `at` shows the typed text from its first letter: the
    box's grey ground is found in the window's picture, and its ink must reach across at least
    half of it (scrolled, only the last few characters show at its left end)."""
    x0, y0 = int(at[0]), int(at[1])
    png = save_screenshot(driver, program, "e2e_fill_text_frame_typing.png",
                          (x0, y0, x0 + 700, y0 + 40))
    width, height, rows = decode_png_rgba(png)
    def pixel(row, x):
        return row[4 * x], row[4 * x + 1], row[4 * x + 2]
    def ground_run(row):
        """The first unbroken run of the box's grey in a row (a row above or below the letters
        crosses the whole box)."""
        run = []
        for x in range(width):
            if all(215 <= c <= 240 for c in pixel(row, x)):
                run.append(x)
            elif run:
                break
        return run
    ground = max((ground_run(row) for row in rows), key=len)
    if not ground:
        return False
    inked = [x for r in rows for x in range(ground[0], ground[-1] + 1) if sum(pixel(r, x)) < 3 * 96]
    return bool(inked) and max(inked) - ground[0] >= (ground[-1] - ground[0]) / 2


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "form.pdf")
    copy = os.path.join(work, "filled.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(copy + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "sign.fill.text", "fill-text")
        at = point_on(page, 0.15, 0.55)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        driver.ok("ui.type", {"text": TEXT})
        poll("the typed text shown from its start",
             lambda: shown_from_start(driver, program, at), limit=5)
        away = point_on(page, 0.6, 0.85)
        driver.ok("ui.click", {"x": away[0], "y": away[1]})
        poll("the text on the page", lambda: driver.state()["documents"][0]["dirty"])
        choose_tool(driver, None, "select")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_fill_text_frame_placed.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(copy)
             and not driver.state()["documents"][0]["dirty"])
        wait_for(driver, "the window after saving", lambda a: True)

    subprocess.run(["qpdf", "--check", copy], check=True, capture_output=True)
    text = fill_sign_text(copy)
    check(text is not None, "the saved copy has no FreeText")
    border = text.get("/BS", {}).get("/W", 1 if "/BS" in text else 0)
    check(border == 0, f"the text is framed: /BS {text.get('/BS')}")
    x0, y0, x1, y1 = (float(v) for v in text["/Rect"])
    check(y1 - y0 >= 10 * 1.2 + 6 - 0.01, f"a {y1 - y0} point box for 10 point text")

    # The box's region drawn by pdftoppm, two points of margin round it.
    scale = DPI / 72.0
    top = page_height(copy) - y1
    left, up = int((x0 - 2) * scale), int((top - 2) * scale)
    width, height = int((x1 - x0 + 4) * scale), int((y1 - y0 + 4) * scale)
    out = os.path.join(work, "box")
    subprocess.run(["pdftoppm", "-r", str(DPI), "-f", "1", "-l", "1", "-x", str(left), "-y",
                    str(up), "-W", str(width), "-H", str(height), "-singlefile", copy, out],
                   check=True, capture_output=True)
    w, h, rows = read_ppm(out + ".ppm")
    edge = int(2 * scale)
    for name, y in (("top", edge), ("bottom", h - 1 - edge)):
        line = max(sum(dark(rows[y + d], x) for x in range(w)) for d in (-1, 0, 1))
        check(line < w // 2, f"the box's {name} edge is drawn as a line ({line} of {w} dark)")
    inked = [y for y in range(h) if any(dark(rows[y], x) for x in range(w))]
    check(inked, "nothing of the text is drawn")
    check(inked[-1] < h - 1 - edge, "the text's descenders reach past the box's bottom edge")

    # The box is cut to the text, and the text still stands on one line inside it.
    region = subprocess.run(["pdftotext", "-r", "72", "-f", "1", "-l", "1", "-x", str(int(x0 - 1)),
                             "-y", str(int(top - 1)), "-W", str(int(x1 - x0 + 2)), "-H",
                             str(int(y1 - y0 + 2)), copy, "-"],
                            check=True, capture_output=True, text=True).stdout
    check(TEXT in region.splitlines(), f"pdftotext reads the box as {region!r}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("fill_text_frame", ("Xvfb", "qpdf", "pdftoppm", "pdftotext"), True, run))
