#!/usr/bin/env python3
"""Link, page-field, page-export and optimiser commands run for real, under a private X server.

Run by CTest from the repository root: commands2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or qpdf is missing. Opens a two-page text file (it becomes a PDF), turns its web addresses into
links and removes them again, goes to page 2 through "Go to page…" by typing into the focused
page field, exports the pages as pictures into a picked folder and saves a reduced copy; ui.state
is read after each step and screenshots are saved in the build folder as e2e_commands2_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, run_on_xvfb, check, poll, running_program,
                            save_screenshot)  # noqa: E402

TEXT = ("Read the guide at https://example.com/guide before you start.\n"
        "Questions go to www.folionix.test, answers come back.\n"
        + "\n" * 70 + "The second page.\n")


def command(driver, ident):
    return driver.ok("ui.command", {"id": ident})


def status(driver):
    return driver.state().get("notice")


def say(driver, ident, text):
    """Runs a command and waits for its status message."""
    command(driver, ident)
    poll(f"{ident}: {text}", lambda: status(driver) == text)


def shown_pages(driver):
    """The page count of the document in the active tab, None on Home."""
    for entry in driver.state()["documents"]:
        if entry.get("active"):
            return entry["pages"]
    return None


def qpdf_links(path):
    out = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, "-"],
                         check=True, capture_output=True).stdout
    return out.count(b"/Subtype /Link")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(os.path.join(work, "pictures"))
    source = os.path.join(work, "notes.txt")
    with open(source, "w") as f:
        f.write(TEXT)
    reduced = os.path.join(work, "reduced.pdf")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(os.path.join(work, "pictures") + "\n" + reduced + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": source})
        poll("the text document", lambda: shown_pages(driver) == 2)

        # Web addresses become links once; a second run finds none left.
        say(driver, "edit.links_from_urls", "Created 2 links")
        save_screenshot(driver, program, "e2e_commands2_links.png")
        say(driver, "edit.links_from_urls", "No unlinked web addresses were found in the text")
        say(driver, "edit.remove_links", "Removed 2 links")
        say(driver, "edit.remove_links", "No links to remove")
        command(driver, "edit.undo")
        poll("the links back", lambda: status(driver) == "Undid Remove all links")

        # Go to page: the page field takes the keys; typing 2 and Enter moves there.
        command(driver, "view.focus_page_input")
        save_screenshot(driver, program, "e2e_commands2_page_field.png")
        driver.ok("ui.type", {"text": "2"})
        driver.ok("ui.key", {"key": "Enter"})
        poll("page 2", lambda: driver.state()["active"]["page"] == 2)

        # Export the pages as pictures into the picked folder, named after the document.
        command(driver, "export.image")
        poll("the export dialog", lambda: (driver.state()["dialog"] or "").startswith("Export"))
        save_screenshot(driver, program, "e2e_commands2_export_dialog.png")
        driver.ok("ui.click", {"label": "Export"})
        folder = os.path.join(work, "pictures")
        poll("the export message",
             lambda: status(driver) == "Exported 2 images to " + folder)
        names = sorted(os.listdir(folder))
        check(names == ["notes_page_1.png", "notes_page_2.png"], f"exported names: {names}")

        # Reduce file size: a copy is offered only when it is smaller; the document stays.
        command(driver, "optimize.reduce")
        poll("the reduction", lambda: os.path.exists(reduced) or
             (status(driver) or "").startswith("This file is already as small"))
        if os.path.exists(reduced):
            poll("the saved message", lambda: (status(driver) or "").startswith(
                "Saved " + reduced + ": "))
            check(qpdf_links(reduced) == 2, "the reduced copy keeps the links")
        save_screenshot(driver, program, "e2e_commands2_reduced.png")
        check(shown_pages(driver) == 2, "the document itself is unchanged")

        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("commands2", ("Xvfb", "qpdf"), False, run)


if __name__ == "__main__":
    sys.exit(main())
