#!/usr/bin/env python3
"""Confirmations of destructive and security actions wait for an answer, under Xvfb.

Run by CTest from the repository root: confirmations_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf, pdftotext or the shared corpus is missing. On a copy of a one-page document with one
word marked for redaction: a press beside "Apply redactions" (as a second click on the panel's
Apply lands) leaves the dialog open; Escape and Cancel close it, and the status line says the
redactions were not applied; the saved file keeps the word (pdftotext) and is sound (qpdf). The
"Remove hidden information" confirmation keeps to the same rule. Screenshots are saved in the
build folder as e2e_confirmations_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, answer_unsaved_prompts, check, poll, run_on_xvfb,
                            running_program, save_screenshot)  # noqa: E402

TEXT_PAGE = os.path.join(CORPUS, "structure", "minimal.pdf")  # one page reading "Potato"
NOT_APPLIED = "Redactions not applied: the marks are still there"


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def dialog(driver):
    return driver.state()["dialog"]


def open_dialog(driver, command, printed):
    driver.ok("ui.command", {"id": command})
    poll(f"the {printed} dialog", lambda: dialog(driver) == printed)


def press_beside(driver):
    """A press on the window's top-left corner, far from any dialog card."""
    driver.ok("ui.click", {"x": 6, "y": 300})
    settle(driver)


def mark_the_word(driver):
    open_dialog(driver, "redact.search", "RedactSearch")
    field = poll("the phrase field", lambda: next(
        (w for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]
         if w.get("role") == "TextInput" and w.get("label") == "Text to find"), None))
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.type", {"text": "Potato"})
    driver.ok("ui.click", {"label": "Mark all"})
    poll("the result line", lambda: "1 match marked for redaction." in labels(driver))
    driver.ok("ui.click", {"label": "Cancel"})
    poll("the search dialog closed", lambda: dialog(driver) is None)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "text.pdf")
    shutil.copyfile(TEXT_PAGE, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)
        mark_the_word(driver)

        # A press beside the confirmation is no answer; Escape is, and says what stayed.
        open_dialog(driver, "redact.apply", "RedactApply")
        press_beside(driver)
        check(dialog(driver) == "RedactApply", "a press beside the dialog closed it")
        save_screenshot(driver, program, "e2e_confirmations_apply_kept.png")
        driver.ok("ui.key", {"key": "Escape"})
        poll("the dialog closed by Escape", lambda: dialog(driver) is None)
        poll("the not-applied status", lambda: driver.state().get("notice") == NOT_APPLIED)
        save_screenshot(driver, program, "e2e_confirmations_not_applied.png")

        # Cancel says the same; the hidden-information confirmation waits likewise.
        open_dialog(driver, "redact.apply", "RedactApply")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the dialog closed by Cancel", lambda: dialog(driver) is None)
        check(driver.state().get("notice") == NOT_APPLIED, driver.state().get("notice"))
        open_dialog(driver, "protect.remove_hidden", "RemoveHidden")
        press_beside(driver)
        check(dialog(driver) == "RemoveHidden", "a press beside Remove hidden information closed it")
        driver.ok("ui.key", {"key": "Escape"})
        poll("the hidden-information dialog closed", lambda: dialog(driver) is None)

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved marks", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode in (0, 3), f"qpdf --check: {checked.stdout} {checked.stderr}")
        text = subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                              text=True).stdout
        check("Potato" in text, f"the cancelled apply removed the word: {text!r}")
        if not driver.ok("ui.quit")["quitting"]:
            answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("confirmations", ("Xvfb", "qpdf", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
