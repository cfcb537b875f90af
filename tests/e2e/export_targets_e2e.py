#!/usr/bin/env python3
"""Where exports go: a single-file office export asks for a file name, the text export for a
folder it writes the document's name + ".txt" into beside what is there, and a wrong place is
named in plain words, driven through the automation socket under a private X server.

Run by CTest from the repository root: export_targets_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdftotext or the shared corpus is missing. Through the scripted file picker: Export to Word
into a path that is a folder, Export to Text into a picked folder (its text checked against
pdftotext's) and again into the same folder (a second file beside the first), Export to Text into
a folder that does not exist, and once more with the interface in German (the message the
export's thread words is German too). Saves a screenshot of each message.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, notice, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot)

DOCUMENT = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")


def export_text(driver):
    driver.ok("ui.set", {"key": "dialog", "value": "export-text"})
    poll("the Export to Text dialog", lambda: (driver.state()["dialog"] or "").startswith("Export"))
    driver.ok("ui.click", {"label": "Export"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    folder = os.path.join(work, "exports")
    os.makedirs(folder)
    text_file = os.path.join(folder, "type1-embedded-latex.txt")
    second_file = os.path.join(folder, "type1-embedded-latex (2).txt")
    missing = os.path.join(work, "missing")
    german_folder = os.path.join(work, "de")
    os.makedirs(german_folder)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([folder, folder, folder, missing, german_folder]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": DOCUMENT})
        poll("the document", lambda: driver.state()["documents"])

        driver.ok("ui.command", {"id": "export.docx"})
        poll("the folder refused", lambda: notice(driver).startswith("Couldn't write exports"))
        save_screenshot(driver, program, "e2e_export_targets_folder.png")
        check(notice(driver) == "Couldn't write exports: that is a folder; choose a file name",
              f"the message: {notice(driver)!r}")

        export_text(driver)
        poll("the text export", lambda: "Exported the text" in notice(driver))
        check(notice(driver) == f"Exported the text of 1 page to {folder}",
              f"the message: {notice(driver)!r}")
        save_screenshot(driver, program, "e2e_export_targets_text.png")
        with open(text_file, encoding="utf-8") as f:
            exported = " ".join(f.read().split())
        reference = " ".join(subprocess.run(["pdftotext", DOCUMENT, "-"], capture_output=True,
                                            text=True, check=True).stdout.split())
        check(exported[:60] == reference[:60], f"exported {exported[:60]!r}, pdftotext "
              f"{reference[:60]!r}")

        # The name is taken: the first file stays and the second goes beside it.
        before = os.path.getmtime(text_file)
        export_text(driver)
        poll("the second text file", lambda: os.path.exists(second_file)
             and os.path.getsize(second_file) > 0)
        with open(second_file, encoding="utf-8") as f:
            check(" ".join(f.read().split()) == exported, "the second file holds the same text")
        check(os.path.getmtime(text_file) == before, "the first file was left alone")
        check(sorted(os.listdir(folder)) == ["type1-embedded-latex (2).txt",
                                             "type1-embedded-latex.txt"],
              f"the folder: {sorted(os.listdir(folder))}")

        export_text(driver)
        # The export starts with the picked path; the write's failure ends it and names the place.
        expected = (f"Export stopped: Couldn't write type1-embedded-latex.txt: No such file or "
                    f"directory to {missing}")
        poll("the missing folder named", lambda: notice(driver) == expected)
        save_screenshot(driver, program, "e2e_export_targets_missing.png")
        check(not os.path.exists(missing), "no folder was made")

        # The export's own thread words its message in the interface's language.
        driver.ok("ui.set", {"key": "language", "value": "de"})
        poll("the German interface", lambda: driver.state()["language"] == "de")
        export_text(driver)
        expected = f"Text von 1 Seite exportiert nach {german_folder}"
        poll("the German message", lambda: notice(driver) == expected)
        check(os.path.exists(os.path.join(german_folder, "type1-embedded-latex.txt")),
              "the German export was written")

        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


def main():
    return run_on_xvfb("export_targets", ("Xvfb", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
