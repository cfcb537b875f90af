#!/usr/bin/env python3
"""Tab-separated form data through the window's Export and Import form data, under a private X
server.

Fills a copy of a form from XFDF with values holding a tab, line breaks and double quotes,
exports them as tab-separated text (nothing quoted: each tab and line break one space, quotes as
they are), imports that text into a fresh copy, saves it and reads the values back with qpdf;
a screenshot after the import is saved in the build folder.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, answer_unsaved_prompts, check, notice, poll,  # noqa: E402
                            qpdf_values, run_on_xvfb, running_program, save_screenshot,
                            settled_page, shown_document)

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    first = os.path.join(work, "Filled.pdf")
    second = os.path.join(work, "fresh.pdf")
    shutil.copyfile(FORM, first)
    shutil.copyfile(FORM, second)
    typed = os.path.join(work, "typed.xfdf")
    with open(typed, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<xfdf xmlns="http://ns.adobe.com/xfdf/"><fields>'
                '<field name="text"><value>"starts&#9;with&#10;a quote&#13;end</value></field>'
                '<field name="text2"><value>say "hi" inside</value></field>'
                '</fields></xfdf>\n')
    exported = os.path.join(work, "values.txt")
    saved = os.path.join(work, "fresh filled.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([typed, exported, exported, saved]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": first})
        poll("the form tab", lambda: shown_document(driver) and shown_document(driver)["name"] == "Filled.pdf")
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the typed values", lambda: shown_document(driver)["dirty"])

        driver.ok("ui.command", {"id": "form.export_data"})
        poll("the exported text", lambda: os.path.exists(exported))
        check(notice(driver) == "Exported to " + exported, f"notice: {notice(driver)}")
        with open(exported, "rb") as f:
            lines = f.read().split(b"\n")
        check(len(lines) == 3 and lines[2] == b"", f"two lines: {lines}")
        row = dict(zip(lines[0].split(b"\t"), lines[1].split(b"\t")))
        check(row.get(b"text") == b'"starts with a quote end', f"text: {row.get(b'text')}")
        check(row.get(b"text2") == b'say "hi" inside', f"text2: {row.get(b'text2')}")

        driver.ok("ui.open", {"path": second})
        poll("the fresh tab", lambda: shown_document(driver)["name"] == "fresh.pdf")
        poll("the fresh page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the imported text", lambda: shown_document(driver)["dirty"])
        check(notice(driver) == "Imported form data from values.txt", f"notice: {notice(driver)}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_text_data_imported.png")

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: shown_document(driver)["name"] == "fresh filled.pdf")
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              "qpdf --check of the saved copy")
        values = qpdf_values(saved)
        check(values.get("text") == 'u:"starts with a quote end', f"text: {values.get('text')}")
        check(values.get("text2") == 'u:say "hi" inside', f"text2: {values.get('text2')}")

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("form_text_data", ("Xvfb", "qpdf"), True, body))
