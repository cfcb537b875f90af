#!/usr/bin/env python3
"""Words typed into a second paragraph opened right after Enter on another stay, under Xvfb.

Run by CTest from the repository root: second_paragraph_typing_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf or pdftotext is missing. A page holds two paragraphs, the first in a Type 1 font
of 200,000 glyphs (its commit takes seconds), the second in Helvetica. Words are typed at the
first one's end and Enter pressed; the second paragraph is clicked at once, and after DELAY
seconds "kiwiplum" is typed at its end and Enter pressed. Both paragraphs must be committed, and
Save As writes both paragraphs' words (pdftotext; qpdf --check). The slowest of these runs, one
for each delay, is printed. The screenshot is saved in the build folder as
e2e_second_paragraph_typing.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, Failure, active, check, choose_tool,  # noqa: E402
                            click_until_open_paragraph, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, time_bound, write_pdf)
from heavy_type1 import heavy_page_objects  # noqa: E402

GLYPHS = 200_000
DELAYS = (0.0, 0.3, 1.4)


def settled_both(driver):
    canvas = (active(driver) or {}).get("canvas", {})
    return not canvas.get("open_paragraph") and not canvas.get("pending_edit") and \
        not driver.state().get("progress")


def one_run(program, temp, display, delay):
    folder = os.path.join(temp, f"delay-{delay}")
    os.makedirs(folder)
    path = os.path.join(folder, "two.pdf")
    copy = os.path.join(folder, "two-saved.pdf")
    write_pdf(path, heavy_page_objects(GLYPHS, "Heavy words here", "Plain words here"))
    picker = os.path.join(folder, "picker.txt")
    with open(picker, "w") as f:
        f.write(copy + "\n")
    with running_program(program, folder, display, FOLIONIX_PICKER="script:" + picker) as (app,
                                                                                         driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver), time_bound(120))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        first = screen(page, 120, 708)
        second = screen(page, 110, 404)
        click_until_open_paragraph(driver, first, "the first paragraph")
        # Open for typing: its font read and its text laid out as it will be typed.
        poll("the first paragraph laid out",
             lambda: active(driver)["canvas"].get("paragraph_preview_laid"), time_bound(120))
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": " Zebra"})
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        driver.ok("ui.click", {"x": second[0], "y": second[1]})
        time.sleep(delay)
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": " kiwiplum"})
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        began = time.monotonic()
        try:
            poll("both paragraphs committed", lambda: settled_both(driver), time_bound(60))
        except Failure:
            save_screenshot(driver, program, "e2e_second_paragraph_typing.png")
            canvas = active(driver)["canvas"]
            print({k: canvas.get(k) for k in ("open_paragraph", "pending_edit", "last_edit",
                                               "paragraph_typing", "paragraph_preview_laid",
                                               "paragraph_landing")},
                  driver.state().get("progress"))
            raise
        took = time.monotonic() - began
        save_screenshot(driver, program, "e2e_second_paragraph_typing.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(copy)
             and not driver.state()["documents"][0]["dirty"], time_bound(120))
        driver.ok("ui.quit")
    subprocess.run(["qpdf", "--check", copy], check=True, capture_output=True)
    text = " ".join(subprocess.run(["pdftotext", copy, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())
    print(f"typed {delay} s after the click: settled {took:.1f} s after; saved {text!r}")
    check("Heavy words here Zebra" in text, f"delay {delay}: the first paragraph's words: {text!r}")
    check("Plain words here kiwiplum" in text,
          f"delay {delay}: the second paragraph's words: {text!r}")


def run(program, temp, display):
    for delay in DELAYS:
        one_run(program, temp, display, delay)


def main():
    return run_on_xvfb("second_paragraph_typing", ("Xvfb", "qpdf", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
