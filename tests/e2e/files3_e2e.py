#!/usr/bin/env python3
"""Form data and comments exported and imported through the commands, under a private X server.

Run by CTest from the repository root: files3_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. Imports an XFDF file into a form, exports the form's data as
FDF, imports that FDF into a fresh copy of the form; exports a commented file's comments as XFDF
and the file as DOCX, imports the comments into the fresh copy, saves the copy and reads values
and comments back with qpdf; merges the FDF, the XFDF and the saved form into a spreadsheet read
back with Python's csv reader; screenshots after each import are saved in the build folder.
"""

import csv
import os
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, answer_unsaved_prompts, check, notice, poll,  # noqa: E402
                            qpdf_values, run_on_xvfb, running_program, save_screenshot,
                            settled_page)

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")
COMMENTED = os.path.join(CORPUS, "annots", "highlight-square-popup.pdf")


def documents(driver):
    return driver.state()["documents"]


def active(driver):
    shown = [d for d in documents(driver) if d["active"]]
    return shown[0] if shown else None


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    first = os.path.join(work, "Invoice.pdf")
    second = os.path.join(work, "fresh.pdf")
    shutil.copyfile(FORM, first)
    shutil.copyfile(FORM, second)
    data = os.path.join(work, "typed.xfdf")
    with open(data, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<xfdf xmlns="http://ns.adobe.com/xfdf/"><fields>'
                '<field name="text"><value>Paid in full</value></field>'
                '<field name="checkbox1"><value>Yes</value></field>'
                '<field name="r1"><value>2</value></field>'
                '</fields></xfdf>\n')
    exported = os.path.join(work, "exported.fdf")
    saved = os.path.join(work, "fresh filled.pdf")
    commented = os.path.join(work, "Notes.pdf")
    shutil.copyfile(COMMENTED, commented)
    notes = os.path.join(work, "notes.xfdf")
    word = os.path.join(work, "Notes.docx")
    report = os.path.join(work, "report.csv")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([data, exported, exported, notes, word, notes, saved,
                           "\t".join([exported, data, saved]), report]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": first})
        poll("the form tab", lambda: active(driver) and active(driver)["name"] == "Invoice.pdf")
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the imported values", lambda: active(driver)["dirty"])
        check(notice(driver) == "Imported form data from typed.xfdf", f"notice: {notice(driver)}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_files3_imported.png")

        driver.ok("ui.command", {"id": "form.export_data"})
        poll("the exported file", lambda: os.path.exists(exported))
        with open(exported, "rb") as f:
            check(f.read(8) == b"%FDF-1.2", "the export is FDF, as its name asks")
        check(notice(driver) == "Exported to " + exported, f"notice: {notice(driver)}")

        driver.ok("ui.open", {"path": second})
        poll("the fresh tab", lambda: active(driver)["name"] == "fresh.pdf")
        poll("the fresh page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the FDF values", lambda: active(driver)["dirty"])
        poll("the redrawn fresh page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_files3_fdf_imported.png")

        driver.ok("ui.open", {"path": commented})
        poll("the commented tab", lambda: active(driver)["name"] == "Notes.pdf")
        driver.ok("ui.command", {"id": "comment.export"})
        poll("the exported comments", lambda: os.path.exists(notes))
        with open(notes, encoding="utf-8") as f:
            text = f.read()
        check("<highlight page=\"0\"" in text and "<square page=\"0\"" in text, text)
        driver.ok("ui.command", {"id": "export.docx"})
        poll("the Word file", lambda: os.path.exists(word))
        with zipfile.ZipFile(word) as package:
            check(package.testzip() is None, "the DOCX archive reads back")
            check("word/document.xml" in package.namelist(), str(package.namelist()))

        driver.ok("ui.open", {"path": second})
        poll("the fresh tab again", lambda: active(driver)["name"] == "fresh.pdf")
        check(len(documents(driver)) == 3, "opening the fresh copy again shows its tab")
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the imported comments", lambda: notice(driver) == "Imported form data from notes.xfdf")
        poll("the page with comments", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_files3_comments.png")

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: active(driver)["name"] == "fresh filled.pdf")
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              "qpdf --check of the saved copy")
        values = qpdf_values(saved)
        check(values.get("text") == "u:Paid in full", f"text: {values.get('text')}")
        check(values.get("checkbox1") == "/Yes", f"checkbox1: {values.get('checkbox1')}")
        check(values.get("r1") == "/2", f"r1: {values.get('r1')}")
        listing = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", saved, "-"],
                                 capture_output=True).stdout
        check(b"/Subtype /Highlight" in listing and b"/Subtype /Square" in listing,
              "the imported comments are saved")

        # The FDF, the XFDF and the saved form side by side, one row each.
        driver.ok("ui.command", {"id": "form.merge_data"})
        poll("the spreadsheet", lambda: os.path.exists(report))
        check(notice(driver) == "Merged 3 files into " + report, f"notice: {notice(driver)}")
        with open(report, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        check(len(rows) == 4, f"rows: {rows}")
        by_name = [dict(zip(rows[0], row)) for row in rows[1:]]
        check([row.get("text") for row in by_name] == ["Paid in full"] * 3, f"rows: {rows}")
        check(by_name[0].get("checkbox1") == "Yes", f"rows: {rows}")
        save_screenshot(driver, program, "e2e_files3_merged.png")

        # The first form keeps its imported values unsaved: quitting asks about it.
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("files3", ("Xvfb", "qpdf"), True, body))
