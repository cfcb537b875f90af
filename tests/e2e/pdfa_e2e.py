#!/usr/bin/env python3
"""PDF/A conversion driven through the automation socket under a private X server.

Run by CTest from the repository root: pdfa_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf
or the shared corpus is missing. Opens a copy of a file with document scripts and attachments,
verifies it against PDF/A-3b, converts it (what can't be fixed stays, and with it the missing
identification), saves it, checks the saved file with qpdf, opens it
again and verifies once more: what could be fixed stays fixed. Document Properties then shows
the fonts and scripts the open read. Saves a screenshot of each step.
"""

import os
import shutil
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (click_close, run_on_xvfb, CORPUS, check, click_widget, labelled, poll,
                            running_program, save_screenshot)  # noqa: E402

SOURCE = os.path.join(CORPUS, "structure", "attachments.pdf")
SCRIPTS = "The document has document-level JavaScript"
NOT_FIXABLE = "  · not fixable here"
UNCLAIMED = ("The document has no XMP metadata", "The metadata doesn't identify the file as")


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def findings(driver):
    """The findings of the PDF/A dialog: each message line with the ISO clause line under it,
    which says whether the conversion can fix it."""
    shown = labels(driver)
    return [shown[i - 1] + "\n" + label for i, label in enumerate(shown)
            if label.startswith("ISO 19005 ")]


def open_pdfa(driver):
    driver.ok("ui.set", {"key": "dialog", "value": "pdfa"})
    poll("the PDF/A dialog", lambda: (driver.state()["dialog"] or "").startswith("PdfA"))
    level = poll("the level choice", lambda: labelled(driver, "Conformance level", "ComboBox"))
    click_widget(driver, level[0])
    poll("the level entries", lambda: "PDF/A-3b" in labels(driver))
    driver.ok("ui.click", {"label": "PDF/A-3b"})
    poll("PDF/A-3b chosen", lambda: any(w.get("value") == "PDF/A-3b" for w in
                                        labelled(driver, "Conformance level", "ComboBox")))


def verify(driver):
    driver.ok("ui.click", {"label": "Verify"})
    return poll("the findings", lambda: findings(driver) or
                any(l.startswith("No problems found") for l in labels(driver)) and ["none"])


def close_dialog(driver, button):
    if button == "Close":
        click_close(driver)
    else:
        driver.ok("ui.click", {"label": button})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)


def run(program, temp, display):
    if shutil.which("qpdf") is None:
        print("qpdf is missing")
        return 77
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "scripts.pdf")
    shutil.copyfile(SOURCE, path)
    os.chmod(path, os.stat(path).st_mode | stat.S_IWUSR)

    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)

        open_pdfa(driver)
        verify(driver)
        # A finding that wraps can push the last ones below the list's first height; the list
        # grows to its content a frame later.
        before = poll("the script finding", lambda: (lambda shown: shown if any(
            line.startswith(SCRIPTS) for line in shown) else None)(findings(driver)))
        save_screenshot(driver, program, "e2e_pdfa_findings.png")

        driver.ok("ui.click", {"label": "Save as PDF/A"})
        poll("the converted document", lambda: driver.state()["documents"][0]["dirty"])
        after = poll("the findings after converting", lambda: findings(driver) or
                     any(l.startswith("No problems found") for l in labels(driver)) and ["none"])
        left = [line for line in after if line != "none"]
        # What the fixes can't do stays, so the file gets no PDF/A identification either.
        check(any(line.endswith(NOT_FIXABLE) for line in left), f"nothing unfixable left: {left}")
        check(all(line.endswith(NOT_FIXABLE) or line.startswith(UNCLAIMED) for line in left),
              f"fixable findings left: {left}")
        check(not any(line.startswith(SCRIPTS) for line in left), f"scripts left: {left}")
        save_screenshot(driver, program, "e2e_pdfa_converted.png")
        close_dialog(driver, "Close")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the save", lambda: not driver.state()["documents"][0]["dirty"])
        qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(qpdf.returncode == 0 and "No syntax or stream encoding errors" in qpdf.stdout,
              f"qpdf --check: {qpdf.stdout[-400:]}{qpdf.stderr[-400:]}")

        # The saved file, opened afresh, is checked again.
        driver.ok("ui.command", {"id": "file.close"})
        poll("no document", lambda: len(driver.state()["documents"]) == 0)
        driver.ok("ui.open", {"path": path})
        poll("the saved document", lambda: len(driver.state()["documents"]) == 1)
        open_pdfa(driver)
        again = [line for line in verify(driver) if line != "none"]
        check(again == left, f"findings of the saved file: {again}, after converting: {left}")
        save_screenshot(driver, program, "e2e_pdfa_reopened.png")
        close_dialog(driver, "Close")

        # Document Properties reads what the open found: the scripts are gone, the font stays.
        driver.ok("ui.command", {"id": "file.properties"})
        poll("Document Properties", lambda: "Document Properties" in labels(driver))
        driver.ok("ui.click", {"label": "Fonts"})
        poll("the Fonts tab", lambda: "LucidaConsole" in labels(driver))
        save_screenshot(driver, program, "e2e_pdfa_properties_fonts.png")
        driver.ok("ui.click", {"label": "Advanced"})
        poll("the Advanced tab", lambda: "JavaScript" in labels(driver))
        shown = labels(driver)
        at = shown.index("JavaScript")
        # A value already shown in the dialog (the "No" of another row) is listed once only.
        check(shown[at + 1] in ("No", "Revisions"), f"JavaScript: {shown[at - 4:at + 4]}")
        check(shown[at - 2:at] == ["Attachments", "2"], f"Attachments: {shown[at - 4:at + 4]}")
        save_screenshot(driver, program, "e2e_pdfa_properties_advanced.png")


def main():
    return run_on_xvfb("pdfa", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
