#!/usr/bin/env python3
"""Quitting while an open paragraph's readings run on their workers ends cleanly, under Xvfb.

Run by CTest from the repository root: quit_typing_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or pdftotext is missing. Twenty times over, on a fresh copy of
tests/data/producers/caret/groff-ms-footnotes.pdf: a paragraph is retyped with Edit text & images and saved, then
opened again (its kept glyphs, its plan and its commit are read on workers), typed into and the
program told to quit at once, the typing after the save given up. The program must end with
status 0 every time (a worker reading a static the program's end destroys ended it with SIGSEGV
or SIGABRT), and the saved file passes qpdf --check and holds the saved word, not the dropped
one. The first run's typing is saved in the build folder as e2e_quit_typing_typed.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, WAIT, Failure, active, check,  # noqa: E402
                            choose_tool, click_until_open_paragraph, poll, run_on_xvfb,
                            running_program, save_screenshot, settled_page, wait_for_commit)

# A groff paragraph with a footnote mark: reading its kept glyphs joins its lines with the help
# of the spelling dictionaries, which the program's end destroys.
DOCUMENT = os.path.join("tests", "data", "producers", "caret", "groff-ms-footnotes.pdf")
A4 = (595.0, 842.0)
RUNS = 20
DROPPED = "Dropped"


def text_of(path):
    return subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                          text=True).stdout


def ended(app, driver):
    """Answers every question the quit asks (the unsaved typing is let go) until the program
    ends; its exit status."""
    def gone():
        if app.poll() is not None:
            return True
        try:
            if driver.state()["close_prompt"]:
                driver.call("ui.click", {"label": "Don't Save"})
        except (OSError, ValueError, Failure):
            pass  # the program closed its end while answering
        return False
    poll("the program's end", gone)
    return app.wait(timeout=WAIT)


def quit_while_typing(program, temp, display, run):
    folder = os.path.join(temp, f"run-{run}")
    os.makedirs(folder)
    path = os.path.join(folder, "footnotes.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    kept = f"Kept{run}"
    with running_program(program, folder, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        at = screen(page, 130, 623, A4)  # "The harbour master ..."
        click_until_open_paragraph(driver, at, "the open paragraph")
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": f" {kept}"})
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

        click_until_open_paragraph(driver, at, "the paragraph open again")
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": f" {DROPPED}"})
        if run == 0:
            save_screenshot(driver, program, "e2e_quit_typing_typed.png")
        driver.ok("ui.quit")
        code = ended(app, driver)
        check(code == 0, f"run {run}: the program ended with {code}")
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"run {run}: qpdf --check: {checked.stdout} {checked.stderr}")
    saved = text_of(path)
    check(kept in saved, f"run {run}: the saved word is not in the file: {saved!r}")
    check(DROPPED not in saved, f"run {run}: the typing after the save reached the file")


def run(program, temp, display):
    for n in range(RUNS):
        quit_while_typing(program, temp, display, n)


def main():
    return run_on_xvfb("quit_typing", ("Xvfb", "qpdf", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
