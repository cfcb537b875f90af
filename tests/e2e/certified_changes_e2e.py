#!/usr/bin/env python3
"""A certified document's protection, driven through the automation socket under a private X
server.

Run by CTest from the repository root: certified_changes_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdfsig or the shared corpus is missing. On a copy of signatures/pyhanko-certified-docmdp.pdf
(certified with no changes allowed) a stroke drawn with the ink tool opens the question before
the change: Cancel leaves the page without the stroke; a second stroke and "Make the change" add
it, and a third stroke is not asked about. Saved, pdfsig still verifies the signed bytes and
reports that they no longer cover the whole file. Screenshots are saved in the build folder as
e2e_certified_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, active, check, choose_tool, click_widget, comments, CORPUS, labelled,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)

DOCUMENT = os.path.join(CORPUS, "signatures", "pyhanko-certified-docmdp.pdf")


def screen(rect, fx, fy):
    return [rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])]


def inks(driver):
    return [c for c in comments(driver) if c["subtype"] == "Ink"]


def stroke(driver, page, y):
    choose_tool(driver, "comment.ink", "ink")
    driver.ok("ui.drag", {"from": screen(page, 0.3, y), "to": screen(page, 0.7, y + 0.05)})


def answer(driver, program, label, shot=None):
    poll("the question", lambda: driver.state().get("dialog") == "CertifiedChange")
    settle(driver)
    if shot:
        save_screenshot(driver, program, shot)
    button = poll(f"the button {label!r}", lambda: labelled(driver, label, "Button") or None)[0]
    click_widget(driver, button)
    poll("the closed question", lambda: driver.state().get("dialog") in (None, ""))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "certified.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page",
                 lambda a: a["pages_on_screen"] and a["raster_memory"]["page_count"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]

        stroke(driver, page, 0.3)
        answer(driver, program, "Cancel", "e2e_certified_question.png")
        check(not inks(driver), "the cancelled stroke was added")

        stroke(driver, page, 0.4)
        answer(driver, program, "Make the change")
        poll("the stroke", lambda: len(inks(driver)) == 1)
        stroke(driver, page, 0.5)
        poll("the second stroke", lambda: len(inks(driver)) == 2)
        check(driver.state().get("dialog") in (None, ""), "asked again after going on")
        save_screenshot(driver, program, "e2e_certified_changed.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved file", lambda: os.path.getsize(path) > os.path.getsize(DOCUMENT))
    report = subprocess.run(["pdfsig", path], capture_output=True, text=True).stdout
    check("Signature is Valid." in report, f"pdfsig:\n{report}")
    check("Not total document signed" in report, f"pdfsig:\n{report}")


def main():
    return run_on_xvfb("certified_changes", ("Xvfb", "pdfsig"), True, run)


if __name__ == "__main__":
    sys.exit(main())
