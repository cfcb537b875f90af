#!/usr/bin/env python3
"""Typing in an open paragraph survives the program being killed, under Xvfb.

Run by CTest from the repository root: recovered_typing_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or pdftotext is missing. On a copy of tests/data/forms/push-buttons.pdf, the first run
opens a paragraph with Edit text & images, types into it and leaves it open (nothing committed)
until the autosave has written a snapshot; then it is killed with SIGKILL. The second run offers
the document, recovers it with the typing in it, and saves it: pdftotext finds the typed word in
the saved file, which was untouched until then. Screenshots are saved in the build folder as
e2e_recovered_typing_*.png.
"""

import glob
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, active, check, choose_tool,  # noqa: E402
                            click_until_open_paragraph, labelled, poll, run_on_xvfb,
                            save_screenshot, settled_page, wait_for)
from preferences_e2e import Program  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
TYPED = "Crashproof"
# The autosave runs once a minute; the first pass comes a minute after the start.
AUTOSAVE_WAIT = 150


def text_of(path):
    return subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                          text=True).stdout


def snapshots(temp):
    return glob.glob(os.path.join(temp, "state", "**", "Recovery", "*.pdf"), recursive=True)


def typing_run(program, temp, display, path):
    run = Program(program, temp, display, "first.log")
    try:
        driver = run.driver
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        click_until_open_paragraph(driver, screen(page, 200, 504), "the open paragraph")
        driver.ok("ui.type", {"text": f" {TYPED} "})
        check(active(driver)["canvas"]["open_paragraph"], "typing closed the paragraph")
        save_screenshot(driver, program, "e2e_recovered_typing_typed.png")
        poll("the autosave's snapshot", lambda: snapshots(temp), limit=AUTOSAVE_WAIT)
        # The metadata is written after the bytes; a moment for it to land.
        time.sleep(1)
        check(active(driver)["canvas"]["open_paragraph"], "the autosave closed the paragraph")
        check(active(driver)["canvas"]["last_edit"] != "Edit text",
              "the autosave committed the paragraph to the document")
    finally:
        run.kill()


def recovering_run(program, temp, display, path):
    run = Program(program, temp, display, "second.log")
    try:
        driver = run.driver
        poll("the recovery offer", lambda: driver.state()["dialog"] == "Recovery")
        poll("the offered document", lambda: driver.ok("ui.inspect", {"query": "form.pdf"})["widgets"])
        save_screenshot(driver, program, "e2e_recovered_typing_offer.png")
        driver.ok("ui.click", {"id": labelled(driver, "Recover")[0]["id"]})
        poll("the recovered document", lambda: driver.state()["documents"])
        documents = driver.state()["documents"]
        check(len(documents) == 1 and documents[0]["name"] == "form.pdf",
              f"the recovered tabs: {documents}")
        check(documents[0]["dirty"], "the recovered document is not marked unsaved")
        wait_for(driver, "the recovered page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_recovered_typing_recovered.png")
        check(TYPED not in text_of(path), "the typing reached the user's file before a save")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        saved = text_of(path)
        check(TYPED in saved, f"the typed word is not in the saved file: {saved!r}")
        check(not snapshots(temp), f"the saved document's snapshot stayed: {snapshots(temp)}")
        run.quit()
    finally:
        run.kill()


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, path)
    os.chmod(path, 0o644)
    typing_run(program, temp, display, path)
    check(TYPED not in text_of(path), "the killed run changed the user's file")
    recovering_run(program, temp, display, path)


def main():
    return run_on_xvfb("recovered_typing", ("Xvfb", "qpdf", "pdftotext"), False, run,
                       logs=("first.log", "second.log"))


if __name__ == "__main__":
    sys.exit(main())
