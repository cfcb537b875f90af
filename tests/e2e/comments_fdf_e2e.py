#!/usr/bin/env python3
"""Comments exported as FDF and imported into another document through the commands.

Run by CTest from the repository root: comments_fdf_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. Exports a commented file's comments to an .fdf name typed in
the picker, imports that file into a form without comments, saves the copy and reads the comments
back with qpdf; a screenshot after the import is saved in the build folder.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, answer_unsaved_prompts, check, notice, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            shown_document)

COMMENTED = os.path.join(CORPUS, "annots", "highlight-square-popup.pdf")
FORM = os.path.join(CORPUS, "forms", "field-types.pdf")


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    commented = os.path.join(work, "Notes.pdf")
    fresh = os.path.join(work, "fresh.pdf")
    shutil.copyfile(COMMENTED, commented)
    shutil.copyfile(FORM, fresh)
    notes = os.path.join(work, "notes.fdf")
    saved = os.path.join(work, "fresh with notes.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([notes, notes, saved]) + "\n")

    extra = {"FOLIONIX_PICKER": "script:" + picker}
    with running_program(program, temp, display, **extra) as (app, driver):
        driver.ok("ui.open", {"path": commented})
        poll("the commented tab", lambda: shown_document(driver) and shown_document(driver)["name"] == "Notes.pdf")
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "comment.export"})
        poll("the exported comments", lambda: os.path.exists(notes))
        with open(notes, "rb") as f:
            text = f.read()
        check(text.startswith(b"%FDF-1.2\n"), "the export is FDF, as its name asks")
        check(b"/Subtype /Highlight" in text and b"/Subtype /Square" in text, text[:400])
        check(notice(driver) == "Exported to " + notes, f"notice: {notice(driver)}")
        if shutil.which("mutool"):
            shown = subprocess.run(["mutool", "show", notes, "trailer"], capture_output=True)
            check(shown.returncode == 0 and b"/Root 1 0 R" in shown.stdout,
                  f"mutool reads the FDF: {shown.stdout} {shown.stderr}")

        driver.ok("ui.open", {"path": fresh})
        poll("the fresh tab", lambda: shown_document(driver)["name"] == "fresh.pdf")
        poll("the fresh page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the imported comments", lambda: notice(driver) == "Imported form data from notes.fdf")
        check(shown_document(driver)["dirty"], "the import is an unsaved change")
        poll("the page with comments", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_comments_fdf_imported.png")

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: shown_document(driver)["name"] == "fresh with notes.pdf")
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              "qpdf --check of the saved copy")
        listing = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", saved, "-"],
                                 capture_output=True).stdout
        for kind in (b"/Highlight", b"/Square"):
            check(b"/Subtype " + kind in listing, f"the saved copy holds {kind}")
        # FDF carries no pop-ups; the note's text came in with the comment itself.
        check(b"/Subtype /Popup" not in listing, "no pop-up came through FDF")

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("comments_fdf", ("Xvfb", "qpdf"), True, body))
