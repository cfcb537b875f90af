#!/usr/bin/env python3
"""Field properties edited through the window, checked in the saved file by pdftk.

Run by CTest from the repository root: field_properties_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdftk or the shared corpus is missing. Opens a form, shows the Fields panel, Shift-selects
two rows and makes both Read Only through Shared Field Properties; then opens one text field's
properties, visits every tab, gives it a tooltip and saves. pdftk must list the two fields as
read only, the tooltip on the text field, and no other field changed.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, click_widget, poll,  # noqa: E402
                            running_program, save_screenshot)

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")
TABS = ["General", "Appearance", "Position", "Options", "Format", "Validate", "Calculate",
        "Actions"]
TOOLTIP = "Your full name"


def dumped_fields(path):
    """pdftk's fields by name, each a dict of its keys (the last value of a repeated key)."""
    out = subprocess.run(["pdftk", path, "dump_data_fields_utf8"], check=True,
                         capture_output=True, text=True).stdout
    fields = {}
    for block in out.split("---"):
        entry = {}
        for line in block.strip().splitlines():
            key, _, value = line.partition(": ")
            entry[key] = value
        if "FieldName" in entry:
            fields[entry["FieldName"]] = entry
    return fields


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def labelled(driver, text, role=None):
    return [w for w in widgets(driver)
            if w.get("label") == text and (role is None or w.get("role") == role)]


def rows(driver, names):
    """The panel's rows from top to bottom."""
    found = [w for w in widgets(driver) if w.get("label") in names and w.get("role") == "ListItem"]
    return sorted(found, key=lambda w: w["rect"][1])


def click_id(driver, widget):
    driver.ok("ui.click", {"id": widget["id"]})


def undo_name(driver):
    return driver.state()["documents"][0].get("undo")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)
    before = dumped_fields(form)
    names = set(before)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)
        driver.ok("ui.command", {"id": "form.prepare"})
        driver.ok("ui.command", {"id": "form.fields"})
        poll("the panel's rows", lambda: len(rows(driver, names)) >= 3)

        # Two rows, the second with Shift held (a drag that does not move is a click).
        first, second = rows(driver, names)[:2]
        click_widget(driver, first)
        r = second["rect"]
        at = [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2]
        driver.ok("ui.drag", {"from": at, "to": at, "steps": 1, "modifiers": ["shift"]})
        poll("two selected fields", lambda: labelled(driver, "2 selected"))
        driver.ok("ui.click", {"label": "Properties…"})
        poll("Shared Field Properties", lambda: driver.state()["dialog"] == "BulkFieldProps")
        tick = poll("the Read Only row", lambda: labelled(driver, "Read Only", "CheckBox"))[0]
        click_id(driver, tick)
        poll("the row ticked", lambda: labelled(driver, "Read Only", "CheckBox")[0]
             .get("toggled") == "true")
        combo = poll("its Yes/No list", lambda: labelled(driver, "Read Only", "ComboBox"))[0]
        click_id(driver, combo)
        click_id(driver, poll("the Yes entry", lambda: labelled(driver, "Yes")[0:1])[0])
        poll("Yes chosen", lambda: labelled(driver, "Read Only", "ComboBox")[0].get("value") == "Yes")
        save_screenshot(driver, program, "e2e_field_properties_shared.png")
        click_id(driver, labelled(driver, "OK", "Button")[0])
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        poll("the shared change", lambda: undo_name(driver) == "Change field properties")
        made_read_only = {first["label"], second["label"]}

        # One text field's own dialog: every tab, then a tooltip.
        text_row = poll("the text field's row",
                        lambda: [w for w in rows(driver, names) if w["label"] == "text2"])[0]
        click_widget(driver, text_row)
        poll("one selected field", lambda: not labelled(driver, "2 selected"))
        driver.ok("ui.click", {"label": "Properties…"})
        poll("Field Properties", lambda: driver.state()["dialog"] == "FieldProps")
        for tab in TABS:
            found = poll(f"the {tab} tab", lambda: labelled(driver, tab, "ListItem"))
            click_id(driver, found[0])
            poll(f"{tab} shown", lambda: labelled(driver, tab, "ListItem")[0].get("selected"))
            save_screenshot(driver, program, f"e2e_field_properties_{tab.lower()}.png")
        click_id(driver, labelled(driver, "General", "ListItem")[0])
        field = poll("the Tooltip field", lambda: labelled(driver, "Tooltip:", "TextInput"))[0]
        driver.ok("ui.focus", {"id": field["id"]})
        check(driver.ok("ui.type", {"text": TOOLTIP}) == {"typed": True}, "ui.type")
        poll("the typed tooltip",
             lambda: labelled(driver, "Tooltip:", "TextInput")[0].get("value") == TOOLTIP)
        save_screenshot(driver, program, "e2e_field_properties_tooltip.png")
        click_id(driver, labelled(driver, "OK", "Button")[0])
        # The change is made in the frame that closes the dialog.
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    after = dumped_fields(form)
    check(set(after) == names, f"fields before {sorted(names)}, after {sorted(after)}")
    for name, entry in after.items():
        flags = int(entry.get("FieldFlags", "0"))
        old = int(before[name].get("FieldFlags", "0"))
        if name in made_read_only:
            check(flags == old | 1, f"{name}: flags {old} became {flags}, not read only")
        else:
            check(flags == old, f"{name}: flags {old} became {flags}")
        tooltip = entry.get("FieldNameAlt")
        wanted = TOOLTIP if name == "text2" else before[name].get("FieldNameAlt")
        check(tooltip == wanted, f"{name}: tooltip {tooltip!r}, wanted {wanted!r}")
    check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode in (0, 3),
          "qpdf --check refuses the saved form")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("field_properties", ("Xvfb", "pdftk", "qpdf"), True, run))
