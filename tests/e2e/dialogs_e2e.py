#!/usr/bin/env python3
"""The dialogs and prompts of the main window driven through the automation socket under a
private X server.

Run by CTest from the repository root: dialogs_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Opens an eleven-page document, rotates a page, splits it into a
folder through the scripted picker and extracts a page through their dialogs; answers the
password prompt wrongly and then rightly; and answers the unsaved-changes prompt on quitting
with Cancel and then Don't save. Saves a screenshot of every dialog.
"""

import glob
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, run_on_xvfb, CORPUS, WAIT, check, poll, running_program,
                            save_screenshot)  # noqa: E402

ELEVEN = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
PROTECTED = os.path.join(CORPUS, "encrypted", "R3-user-view-owner-master.pdf")  # opens with "view"


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 2000})["widgets"]]


def open_dialog(driver, value, printed, shown):
    driver.ok("ui.set", {"key": "dialog", "value": value})
    poll(f"the {printed} dialog", lambda: driver.state()["dialog"] == printed)
    poll(f"the {printed} dialog's body", lambda: shown in labels(driver))


def documents(driver):
    return driver.state()["documents"]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    parts = os.path.join(work, "parts")
    os.makedirs(parts)
    eleven = os.path.join(work, "eleven.pdf")
    shutil.copyfile(ELEVEN, eleven)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(parts + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": eleven})
        poll("the document", lambda: len(documents(driver)) == 1)
        check(documents(driver)[0]["pages"] == 11, f"pages: {documents(driver)}")

        # Rotate Pages: the current page only, through the Selection choice.
        open_dialog(driver, "rotate-pages", "RotatePages", "Direction:")
        driver.ok("ui.click", {"label": "Selection"})
        save_screenshot(driver, program, "e2e_dialog_rotate.png")
        driver.ok("ui.click", {"label": "OK"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        poll("the rotated document", lambda: documents(driver)[0]["dirty"])

        # Set Page Boxes: shown and left with Cancel, nothing changes.
        open_dialog(driver, "page-boxes", "PageBoxes", "Set to zero")
        save_screenshot(driver, program, "e2e_dialog_page_boxes.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)

        # Split: every page a file of its own, written into the folder the picker names.
        open_dialog(driver, "split", "Split", "Creates 11 files from 11 pages.")
        save_screenshot(driver, program, "e2e_dialog_split.png")
        driver.ok("ui.click", {"label": "File size"})
        poll("the size summary",
             lambda: "Each file holds as many of the 11 pages as fit." in labels(driver))
        driver.ok("ui.click", {"label": "Number of pages"})
        poll("the page summary", lambda: "Creates 11 files from 11 pages." in labels(driver))
        driver.ok("ui.click", {"label": "Split"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        poll("the split files", lambda: len(glob.glob(os.path.join(parts, "*.pdf"))) == 11)

        # Extract: the current page into a new tab, deleted from the source afterwards.
        open_dialog(driver, "extract", "Extract", "1 page selected.")
        driver.ok("ui.click", {"label": "Delete pages after extracting"})
        save_screenshot(driver, program, "e2e_dialog_extract.png")
        driver.ok("ui.click", {"label": "Extract"})
        poll("the extracted page's tab", lambda: len(documents(driver)) == 2)
        poll("the page to leave the source",
             lambda: sorted(d["pages"] for d in documents(driver)) == [1, 10])

        # The open password: a wrong one brings the prompt back with its note.
        driver.ok("ui.open", {"path": PROTECTED})
        poll("the password prompt", lambda: "Password required" in labels(driver))
        driver.ok("ui.type", {"text": "nope"})
        # Enter in the field answers like the prompt's Open button.
        driver.ok("ui.key", {"key": "Enter"})
        poll("the note", lambda: "Incorrect password. Try again." in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_password.png")
        driver.ok("ui.type", {"text": "view"})
        driver.ok("ui.key", {"key": "Enter"})
        poll("the protected document", lambda: len(documents(driver)) == 3)

        # Quitting with unsaved changes asks first: Cancel keeps everything open.
        reply = driver.ok("ui.quit")
        check(reply.get("needs_confirmation") is True, f"ui.quit: {reply}")
        poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        poll("its buttons", lambda: "Don't save" in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_unsaved.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the prompt to close", lambda: not driver.state()["close_prompt"])
        check(app.poll() is None, "the program ended after Cancel")
        check(len(documents(driver)) == 3, "a tab closed after Cancel")

        driver.ok("ui.quit")
        poll("the unsaved-changes prompt again", lambda: "Don't save" in labels(driver))
        code = answer_unsaved_prompts(driver, app)
        check(code == 0, f"the program ended with {code}")
        with open(eleven, "rb") as f, open(ELEVEN, "rb") as g:
            check(f.read() == g.read(), "Don't save changed the file")


def main():
    return run_on_xvfb("dialogs", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
