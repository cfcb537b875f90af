#!/usr/bin/env python3
"""The form-field dialogs driven through the automation socket under a private X server.

Run by CTest from the repository root: dialogs_fields_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. Opens a nine-page form, selects its first field in the
fields panel, opens Field Properties for it through its command, changes the name, the tooltip
and Read Only, confirms, and checks the saved file with qpdf; then duplicates the field onto a page range.
Saves a screenshot of each tab shown and of Duplicate Field.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, click_widget, poll, running_program,
                            save_screenshot)  # noqa: E402

FORM = os.path.join(CORPUS, "forms", "manual-appearances-rotated.pdf")


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def labels(driver):
    return [w.get("label", "") for w in widgets(driver)]


def text_input(driver, label):
    for w in widgets(driver):
        if w.get("role") == "TextInput" and w.get("label") == label:
            return w
    return None


def acroform(path):
    out = subprocess.run(["qpdf", "--json", "--json-key=acroform", path], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["acroform"]["fields"]


def tooltip_of(path, field):
    """The dictionary text of the field or, for a widget kid without a name of its own, of its
    parent, where the tooltip (TU) is written."""
    ref = field["object"] if field.get("partialname") else field.get("parent", field["object"])
    number = ref.split()[0]
    return subprocess.run(["qpdf", f"--show-object={number}", path], check=True,
                          capture_output=True, text=True).stdout


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    first = acroform(form)[0]
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)

        # The command edits the selected field: select the first one in the fields panel.
        driver.ok("ui.command", {"id": "form.prepare"})
        driver.ok("ui.command", {"id": "form.fields"})
        row = poll("the first field's row", lambda: [
            w for w in widgets(driver)
            if w.get("role") == "Button" and w.get("label") == first["fullname"]])[0]
        click_widget(driver, row)
        driver.ok("ui.command", {"id": "form.field.properties"})
        poll("Field Properties", lambda: driver.state()["dialog"] == "FieldProps")
        poll("its Name field", lambda: text_input(driver, "Name:") is not None)
        old_name = text_input(driver, "Name:")["value"]
        check(first["fullname"].endswith(old_name), f"{old_name} is not {first['fullname']}")
        save_screenshot(driver, program, "e2e_dialog_field_general.png")

        driver.ok("ui.focus", {"id": text_input(driver, "Name:")["id"]})
        driver.ok("ui.type", {"text": "Renamed"})
        poll("the typed name", lambda: "Renamed" in text_input(driver, "Name:")["value"])
        new_name = text_input(driver, "Name:")["value"].strip()
        driver.ok("ui.focus", {"id": text_input(driver, "Tooltip:")["id"]})
        driver.ok("ui.type", {"text": "Shown on hover"})
        poll("the typed tooltip",
             lambda: text_input(driver, "Tooltip:")["value"].endswith("Shown on hover"))
        tooltip = text_input(driver, "Tooltip:")["value"]
        driver.ok("ui.click", {"label": "Read Only"})

        for tab, shot in (("Appearance", "appearance"), ("Position", "position"),
                          ("Options", "options"), ("Format", "format"), ("Actions", "actions")):
            if tab in labels(driver):
                driver.ok("ui.click", {"label": tab})
                poll(f"the {tab} tab", lambda: True)
                save_screenshot(driver, program, f"e2e_dialog_field_{shot}.png")
        driver.ok("ui.click", {"label": "OK"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        poll("the changed document", lambda: driver.state()["documents"][0]["dirty"])

        # Duplicate Field for the field just renamed, which stays selected.
        driver.ok("ui.set", {"key": "dialog", "value": "duplicate-field"})
        poll("Duplicate Field", lambda: "of 9" in labels(driver))
        driver.ok("ui.click", {"label": "From"})
        save_screenshot(driver, program, "e2e_dialog_field_duplicate.png")
        driver.ok("ui.click", {"label": "OK"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        fields = [f for f in acroform(form) if f["fullname"].endswith(new_name)]
        check(fields, f"no field named {new_name} in {[f['fullname'] for f in acroform(form)]}")
        check(f"/TU ({tooltip})" in tooltip_of(form, fields[0]),
              f"tooltip: {tooltip_of(form, fields[0])}")
        check(fields[0].get("fieldflags", 0) & 1 == 1, f"read-only flag: {fields[0]}")
        pages = sorted({f.get("pageposfrom1") for f in fields})
        check(len(fields) >= 2, f"the duplicate is missing: {pages}")


def main():
    return run_on_xvfb("dialogs_fields", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
