#!/usr/bin/env python3
"""XFA form data imported, exported as XDP and imported again through the commands.

Run by CTest from the repository root: xfa_data_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf, xmllint, pdftk or the shared corpus is missing. Imports an XDP with a list-box value into an
XFA form, exports the form's data as XDP (well-formed, the value in its datasets), imports that
export into a fresh copy and saves it: qpdf accepts the file, its datasets hold the value and
pdftk reads the field's value; screenshots after each import are saved in the build folder.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, answer_unsaved_prompts, check, notice, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            shown_document)

FORM = os.path.join(CORPUS, "forms", "xfa-static-with-acroform.pdf")
VALUE = "Two & three"


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    first = os.path.join(work, "Survey.pdf")
    second = os.path.join(work, "fresh.pdf")
    shutil.copyfile(FORM, first)
    shutil.copyfile(FORM, second)
    typed = os.path.join(work, "typed.xdp")
    with open(typed, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">\n'
                '<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data>'
                '<form1><ListBox1>Two &amp; three</ListBox1><ListBox2/></form1>'
                '</xfa:data></xfa:datasets>\n</xdp:xdp>\n')
    exported = os.path.join(work, "exported.xdp")
    saved = os.path.join(work, "fresh filled.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([typed, exported, exported, saved]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": first})
        poll("the form tab", lambda: shown_document(driver) and shown_document(driver)["name"] == "Survey.pdf")
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the imported data", lambda: shown_document(driver)["dirty"])
        check(notice(driver) == "Imported form data from typed.xdp", f"notice: {notice(driver)}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_data_imported.png")

        driver.ok("ui.command", {"id": "form.export_data"})
        poll("the exported file", lambda: os.path.exists(exported))
        check(notice(driver) == "Exported to " + exported, f"notice: {notice(driver)}")
        lint = subprocess.run(["xmllint", "--noout", exported], capture_output=True)
        check(lint.returncode == 0, f"xmllint: {lint.stderr}")
        value = subprocess.run(["xmllint", "--xpath", "string(//*[local-name()='ListBox1'])",
                                exported], capture_output=True, text=True).stdout.strip()
        check(value == VALUE, f"exported ListBox1: {value!r}")

        driver.ok("ui.open", {"path": second})
        poll("the fresh tab", lambda: shown_document(driver)["name"] == "fresh.pdf")
        poll("the fresh page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the data in the copy", lambda: shown_document(driver)["dirty"])
        poll("the redrawn copy", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_data_reimported.png")

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: shown_document(driver)["name"] == "fresh filled.pdf")
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              "qpdf --check of the saved copy")
        listing = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", saved, "-"],
                                 capture_output=True).stdout
        check(b"<ListBox1>Two &amp; three</ListBox1>" in listing, "the datasets hold the value")
        dump = subprocess.run(["pdftk", saved, "dump_data_fields_utf8"], capture_output=True,
                              text=True).stdout
        check(f"FieldName: {'form1[0].#subform[0].ListBox1[0]'}" in dump and
              f"FieldValue: {VALUE}" in dump, dump)

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("xfa_data", ("Xvfb", "qpdf", "xmllint", "pdftk"), True, body))
