#!/usr/bin/env python3
"""The autosave of a paragraph open with typing in a heavy font leaves the window answering.

Run by CTest from the repository root: autosave_heavy_paragraph_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf or pdftotext is missing. A page holds a paragraph in a Type 1 font of 200,000
glyphs, whose setting takes seconds. Words are typed at its end and the paragraph left open;
until the autosave (a minute after the start) has written its snapshot with the typing in it,
the window is asked for its state ten times a second, and the slowest answer is printed and
must stay within a frame's reach: the snapshot is set on a worker, never on the window's
thread. The paragraph is still open afterwards, and the snapshot holds the typed words
(pdftotext; qpdf --check). The screenshot is saved in the build folder as
e2e_autosave_heavy_paragraph.png.
"""

import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, active, answer_bound, check,  # noqa: E402
                            choose_tool, click_until_open_paragraph, poll, run_on_xvfb,
                            running_program, save_screenshot, settled_page, time_bound,
                            write_pdf)
from heavy_type1 import heavy_page_objects  # noqa: E402

GLYPHS = 200_000
TYPED = "Zebra"
# The autosave runs once a minute; the first pass comes a minute after the start.
AUTOSAVE_WAIT = 150


def snapshots(temp):
    return glob.glob(os.path.join(temp, "state", "**", "Recovery", "*.pdf"), recursive=True)


def words_of(path):
    return " ".join(subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())


def run(program, temp, display):
    path = os.path.join(temp, "heavy.pdf")
    write_pdf(path, heavy_page_objects(GLYPHS, "Heavy words here", "Plain words here"))
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver), time_bound(120))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        click_until_open_paragraph(driver, screen(page, 120, 708), "the heavy paragraph")
        poll("the paragraph laid out",
             lambda: active(driver)["canvas"].get("paragraph_preview_laid"), time_bound(120))
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": f" {TYPED}"})
        slowest = 0.0
        deadline = time.monotonic() + time_bound(AUTOSAVE_WAIT)
        while not snapshots(temp):
            check(time.monotonic() < deadline, "no autosave snapshot was written")
            asked = time.monotonic()
            driver.state()
            slowest = max(slowest, time.monotonic() - asked)
            time.sleep(0.1)
        # The metadata is written after the bytes; a moment for it to land.
        time.sleep(1)
        save_screenshot(driver, program, "e2e_autosave_heavy_paragraph.png")
        print(f"slowest answer while the autosave ran: {slowest:.3f} s")
        check(slowest < answer_bound(0.15), f"the window did not answer for {slowest:.2f} s")
        check(active(driver)["canvas"]["open_paragraph"], "the autosave closed the paragraph")
        snapshot = snapshots(temp)[0]
        subprocess.run(["qpdf", "--check", snapshot], check=True, capture_output=True)
        check(f"Heavy words here {TYPED}" in words_of(snapshot),
              f"the snapshot's words: {words_of(snapshot)!r}")
        check(TYPED not in words_of(path), "the typing reached the user's file")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("autosave_heavy_paragraph", ("Xvfb", "qpdf", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
