#!/usr/bin/env python3
"""A dynamic XFA form laid out when opened, filled, saved and opened again, in the window.

Run by CTest from the repository root: xfa_layout_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
mutool, qpdf, pdftk or the shared corpus is missing. On a copy of the corpus's xfa-simple.pdf:
opening lays the form out, a value typed into its first field is
saved, qpdf accepts the file, pdftk reads the value back, and it is there after reopening.
The designer's form is filled and saved the same way. Screenshots are saved in the build folder as e2e_xfa_layout_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, answer_unsaved_prompts, check,  # noqa: E402
                            poll, running_program, run_on_xvfb, save_screenshot,
                            settled_page, wait_for, CORPUS)

FORM = os.path.join(CORPUS, "forms", "xfa-simple.pdf")
DESIGNER = os.path.join(CORPUS, "forms", "xfa-dynamic-designer.pdf")
VALUE = "Laid out"


def document(driver):
    docs = [d for d in driver.state()["documents"] if d["active"]]
    return docs[0] if docs else None


def field_values(path):
    dump = subprocess.run(["pdftk", path, "dump_data_fields_utf8"], check=True,
                          capture_output=True, text=True).stdout
    values = {}
    for record in dump.split("---"):
        lines = dict(line.split(": ", 1) for line in record.strip().splitlines() if ": " in line)
        if "FieldName" in lines:
            values[lines["FieldName"]] = lines.get("FieldValue", "")
    return values


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)

    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the form tab", lambda: document(driver) and document(driver)["name"] == "form.pdf")
        page = poll("the laid-out page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_opened.png")

        # The first field lies at [18 738 341.974 774] on the 612 x 792 page.
        driver.ok("ui.click", {"x": screen(page["rect"], 180, 756)[0],
                               "y": screen(page["rect"], 180, 756)[1]})
        driver.ok("ui.type", {"text": VALUE})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the typed value",
                 lambda a: a["canvas"]["last_edit"] and "TextField1" in a["canvas"]["last_edit"]
                 and not a["canvas"]["pending_edit"])
        page = poll("the filled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_filled.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not document(driver)["dirty"])
        check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode == 0,
              "qpdf --check of the saved form")
        values = field_values(form)
        check(values.get("TextField1") == VALUE, f"saved fields: {values}")
        check("TextField11" in values, f"saved fields: {values}")
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)

    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the reopened tab", lambda: document(driver) and document(driver)["name"] == "form.pdf")
        page = poll("the reopened page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_reopened.png")
        check(field_values(form).get("TextField1") == VALUE, "the value after reopening")

        # The designer's form, filled and saved, on screen as mutool draws the saved file.
        designer = os.path.join(work, "designer.pdf")
        shutil.copyfile(DESIGNER, designer)
        os.chmod(designer, 0o644)
        driver.ok("ui.open", {"path": designer})
        poll("the designer tab",
             lambda: document(driver) and document(driver)["name"] == "designer.pdf")
        page = poll("the designer page", lambda: settled_page(driver))
        at = screen(page["rect"], 159, 734)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        driver.ok("ui.type", {"text": VALUE})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the designer value",
                 lambda a: a["canvas"]["last_edit"] and not a["canvas"]["pending_edit"])
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved designer form", lambda: not document(driver)["dirty"])
        poll("the saved designer page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_designer.png")
        check(subprocess.run(["qpdf", "--check", designer], capture_output=True).returncode == 0,
              "qpdf --check of the saved designer form")
        check(field_values(designer).get("TextField1") == VALUE, "the designer's saved value")
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("xfa_layout", ("Xvfb", "mutool", "qpdf", "pdftk"), True, body))
