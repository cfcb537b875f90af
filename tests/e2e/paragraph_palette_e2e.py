#!/usr/bin/env python3
"""An open paragraph under the tool palette leaves the palette's tools shown and usable.

Run by CTest from the repository root: paragraph_palette_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. The users' tracemonkey paper at 130 %: its authors' block
reaches under the tool palette at the view's left edge. Clicked open with Edit text & images,
the palette is drawn the same as before, over the paragraph, and its format bar stands clear of
the palette; a click on the palette's hand tool takes the hand, as it does with no paragraph
open. Screenshots: e2e_paragraph_palette_*.png in the build folder.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, active, check, choose_tool, click_until_open_paragraph,  # noqa: E402
                            labelled, poll, run_on_xvfb, running_program, save_screenshot, settle,
                            settled_page, wait_for)

DOCUMENT = os.path.join(CORPUS, "from-users", "tracemonkey.pdf")
PAGE_WIDTH = 612.0
# Inside the last letter of "Mohammad", the authors' second line (pdftotext -bbox, from the top).
AUTHORS = (145.0, 157.5)


def rect_of(driver, label):
    return poll(label, lambda: labelled(driver, label))[0]["rect"]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "tracemonkey.pdf")
    shutil.copyfile(DOCUMENT, path)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.set", {"key": "zoom", "value": "130%"})
        wait_for(driver, "130 %", lambda a: a["zoom_percent"] == 130)
        choose_tool(driver, "edit.edit_text", "edit-text")
        poll("the zoomed page", lambda: settled_page(driver))
        select, hand = rect_of(driver, "Select (V)"), rect_of(driver, "Hand (H)")
        strip = (select[0], select[1], hand[2], hand[3])
        settle(driver)
        before = save_screenshot(driver, program, "e2e_paragraph_palette_strip_before.png", strip)

        page = active(driver)["pages_on_screen"][0]["rect"]
        scale = (page[2] - page[0]) / PAGE_WIDTH
        at = [page[0] + AUTHORS[0] * scale, page[1] + AUTHORS[1] * scale]
        check(at[0] > strip[2], f"the click {at} lands on the palette {strip}")
        click_until_open_paragraph(driver, at, "the authors' paragraph")
        poll("the open paragraph's preview", lambda: settled_page(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_paragraph_palette_open.png")
        after = save_screenshot(driver, program, "e2e_paragraph_palette_strip_open.png", strip)
        check(before == after, "the open paragraph is drawn over the tool palette")
        bold = rect_of(driver, "B")
        check(not overlaps(bold, (strip[0] - 8, 0, strip[2] + 8, 10000)),
              f"the format bar's B {bold} stands over the palette {strip}")

        driver.ok("ui.click", {"x": (hand[0] + hand[2]) / 2, "y": (hand[1] + hand[3]) / 2})
        poll("the hand tool", lambda: not active(driver)["canvas"]["open_paragraph"] and
             driver.state().get("quick_tool") == "select")
        quit_reply = driver.ok("ui.quit")
        check(quit_reply.get("quitting") is not False, f"quitting asks: {quit_reply}")


def main():
    return run_on_xvfb("paragraph_palette", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
