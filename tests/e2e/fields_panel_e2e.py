#!/usr/bin/env python3
"""The Fields side panel driven through the automation socket under a private X server.

Run by CTest from the repository root: fields_panel_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. Opens a form, prepares it, shows the Fields panel,
Shift-selects two rows, opens their shared properties, moves a field earlier in the tab order by
its arrow and saves; qpdf must accept the saved file and list the moved field first.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, run_on_xvfb, CORPUS, check, click_widget, poll,  # noqa: E402
                            running_program, save_screenshot)

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def field_names(path):
    out = subprocess.run(["qpdf", "--json", "--json-key=acroform", path], check=True,
                         capture_output=True, text=True).stdout
    return [f["fullname"] for f in json.loads(out)["acroform"]["fields"]]


def rows(driver, names):
    """The panel's rows from top to bottom."""
    found = [w for w in widgets(driver) if w.get("label") in names and w.get("role") == "Button"]
    return sorted(found, key=lambda w: w["rect"][1])


def labelled(driver, text):
    return [w for w in widgets(driver) if w.get("label") == text]


def undo_name(driver):
    return undo_step(driver)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)
    names = set(field_names(form))
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)
        driver.ok("ui.command", {"id": "form.prepare"})
        driver.ok("ui.command", {"id": "form.fields"})
        poll("the panel's rows", lambda: len(rows(driver, names)) >= 3)
        save_screenshot(driver, program, "e2e_fields_panel.png")

        first, second = rows(driver, names)[:2]
        click_widget(driver, first)
        # ui.click takes no modifiers; a drag that does not move is a click with Shift held.
        r = second["rect"]
        at = [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2]
        driver.ok("ui.drag", {"from": at, "to": at, "steps": 1, "modifiers": ["shift"]})
        poll("two selected fields", lambda: labelled(driver, "2 selected"))
        save_screenshot(driver, program, "e2e_fields_panel_two_selected.png")
        driver.ok("ui.click", {"label": "Properties…"})
        poll("Shared Field Properties", lambda: driver.state()["dialog"] == "BulkFieldProps")
        save_screenshot(driver, program, "e2e_fields_panel_shared_properties.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)

        moved = second["label"]
        arrow = f"Earlier in tab order: {moved}"
        poll("the row's arrow", lambda: labelled(driver, arrow))
        click_widget(driver, labelled(driver, arrow)[0])
        poll("the tab-order move", lambda: undo_name(driver) == "Set tab order")
        poll("the moved row on top", lambda: rows(driver, names)[0]["label"] == moved)
        save_screenshot(driver, program, "e2e_fields_panel_moved.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode in (0, 3),
          "qpdf --check refuses the saved form")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("fields_panel", ("Xvfb", "qpdf"), True, run))
