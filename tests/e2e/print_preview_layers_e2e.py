#!/usr/bin/env python3
"""The Print dialog's preview under a private X server shows what prints: a page with a layer
shown on screen but off in print ("ScreenOnly") and one hidden on screen but printed
("PaperOnly") is previewed with the second and without the first, as the sheets print it. The
screenshot is saved in the build folder as e2e_print_preview_layers.png.
"""

import base64
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, decode_png_rgba, labelled, page_to_screen, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            shown_document)

LAYERS = os.path.join("tests", "data", "print", "print-layers.pdf")


def preview_page(rows, below):
    """The preview's page inside its grey frame, found from the sheet buttons' row under it: up
    the middle of the preview (clear of the words, which start at its left) to the frame's
    bottom edge, through the white page to its top edge, then out to its sides."""
    x = int(below[0] + 160)
    white = lambda px, py: rows[py][px * 4:px * 4 + 3] == b"\xff\xff\xff"
    y = int(below[1]) - 1
    while y > 0 and white(x, y):
        y -= 1
    while y > 0 and not white(x, y):
        y -= 1
    bottom = y
    while y > 0 and white(x, y):
        y -= 1
    top = y + 1
    mid = (top + bottom) // 2
    left = x
    while left > 0 and white(left - 1, mid):
        left -= 1
    right = x
    while white(right + 1, mid):
        right += 1
    return [left, top, right + 1, bottom + 1]


def ink(rows, rect, y_low, y_high):
    """Dark pixels of the page's band between two PDF heights, over the words' width."""
    x0, y0 = page_to_screen(rect, 72, y_high)
    x1, y1 = page_to_screen(rect, 300, y_low)
    count = 0
    for py in range(int(y0), int(y1) + 1):
        for px in range(int(x0), int(x1) + 1):
            r, g, b = rows[py][px * 4:px * 4 + 3]
            count += r + g + b < 300
    return count


def body(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1280, "height": 900})
        driver.ok("ui.open", {"path": LAYERS})
        poll("the layers tab", lambda: (shown_document(driver) or {}).get("name") == "print-layers.pdf")
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "print.dialog"})
        poll("the sheet count", lambda: labelled(driver, "Sheet 1 of 1"))

        def sheet_buttons():
            # Read with the count each time: the rows move down once the preview has its size.
            sheets = labelled(driver, "Sheet 1 of 1")
            return sheets and [w for w in labelled(driver, "\u2039") if w.get("role") == "Button"
                               and abs(w["rect"][1] - sheets[0]["rect"][1]) < 15]
        below = poll("the sheet buttons", sheet_buttons)[0]["rect"]

        def drawn():
            shot = driver.ok("ui.screenshot")
            _, _, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
            rect = preview_page(rows, below)
            if rect[2] - rect[0] < 100:
                return None
            always = ink(rows, rect, 700, 720)
            return (rect, ink(rows, rect, 600, 620), always, ink(rows, rect, 650, 670)) if always else None
        rect, paper, always, screen = poll("the previewed page", drawn)
        time.sleep(1)
        rect, paper, always, screen = poll("the previewed page", drawn)
        save_screenshot(driver, program, "e2e_print_preview_layers.png")
        check(paper > 10, f"PaperOnly missing from the preview ({paper} dark pixels, {rect})")
        check(screen == 0, f"ScreenOnly shown in the preview ({screen} dark pixels, {rect})")
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("print_preview_layers", ("Xvfb",), False, body))
