#!/usr/bin/env python3
"""Attach file pins each file where the page was clicked, under a private X server.

Run by CTest from the repository root: attach_pins_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or qpdf is missing. On a Letter page the Attach file tool is chosen from its command and the page
is clicked twice, at two places away from the corners; the picker hands over one file for each
click. The copy saved through Save As holds two FileAttachment comments whose 20 by 20 Rect has
its upper left corner at the clicked point (qpdf reads them back). The screenshot is saved in
the build folder as e2e_attach_pins.png.
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, comments, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page, shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

PAGE = (612.0, 792.0)
# Page points (y up) of the two clicks: well inside the page, apart from each other.
CLICKS = [(200.0, 500.0), (400.0, 250.0)]
# A click lands on a whole screen pixel: at the zoom shown that is within about a point.
SLACK = 1.5


def pin_rects(path):
    objects = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path],
                                        capture_output=True, check=True).stdout)["qpdf"][1]
    rects = []
    for value in objects.values():
        entry = value.get("value") if isinstance(value, dict) else None
        if isinstance(entry, dict) and entry.get("/Subtype") == "/FileAttachment":
            rects.append([float(n) for n in entry["/Rect"]])
    return sorted(rects)


def body(program, temp, display):
    page = os.path.join(temp, "letter.pdf")
    write_pdf(page, {
        1: "<< /Type /Catalog /Pages 2 0 R >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    })
    files = []
    for name in ("first.txt", "second.txt"):
        files.append(os.path.join(temp, name))
        with open(files[-1], "w") as f:
            f.write(f"contents of {name}\n")
    saved = os.path.join(temp, "pinned.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join(files + [saved]) + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (_, driver):
        driver.ok("ui.open", {"path": page})
        poll("the page", lambda: settled_page(driver))
        rect = active(driver)["pages_on_screen"][0]["rect"]
        for count, (x, y) in enumerate(CLICKS, 1):
            choose_tool(driver, "comment.attach", "attach")
            screen = [rect[0] + x / PAGE[0] * (rect[2] - rect[0]),
                      rect[1] + (PAGE[1] - y) / PAGE[1] * (rect[3] - rect[1])]
            driver.ok("ui.click", {"x": screen[0], "y": screen[1]})
            poll(f"attachment {count}", lambda: len(comments(driver)) >= count)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_attach_pins.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: (shown_document(driver) or {}).get("name") == "pinned.pdf")

    check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
          "qpdf --check fails on the saved copy")
    rects = pin_rects(saved)
    print(f"qpdf reads the pins at {rects}")
    expected = sorted([x, y - 20, x + 20, y] for x, y in CLICKS)
    check(len(rects) == 2, f"FileAttachment rects: {rects}")
    for got, want in zip(rects, expected):
        check(all(abs(g - w) <= SLACK for g, w in zip(got, want)),
              f"pin at {got}, clicked for {want}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("attach_pins", ("Xvfb", "qpdf"), False, body))
