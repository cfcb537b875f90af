#!/usr/bin/env python3
"""Field properties edited through the window, checked in the saved file by pdftk.

Run by CTest from the repository root: field_properties_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdftk or the shared corpus is missing. Opens a form, shows the Fields panel, Shift-selects
two rows and makes both Read Only through Shared Field Properties; then opens one text field's
properties, visits every tab, gives it a tooltip and saves. pdftk must list the two fields as
read only, the tooltip on the text field, and no other field changed. Last, three rows (two of
them read only already) get Read Only and one tooltip together: qpdf's objects before and after
must differ in those three fields only, by the tooltip and, on the third, the read-only bit.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, settle, run_on_xvfb, CORPUS, check, click_widget, poll,  # noqa: E402
                            running_program, save_screenshot)

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")
TABS = ["General", "Appearance", "Position", "Options", "Format", "Validate", "Calculate",
        "Actions"]
TOOLTIP = "Your full name"
SHARED_TOOLTIP = "Filled in by the office"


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
    found = [w for w in widgets(driver) if w.get("label") in names and w.get("role") == "Button"]
    return sorted(found, key=lambda w: w["rect"][1])


def click_id(driver, widget):
    driver.ok("ui.click", {"id": widget["id"]})


def undo_name(driver):
    return undo_step(driver)


def qpdf_objects(path):
    """Every object of the file as qpdf's JSON gives it, by its "obj:N 0 R" key."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["qpdf"][1]


def field_objects(path):
    """By full name, the object key of each field's own dictionary (a radio group's widgets have
    none), and the keys of its widgets."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=acroform", path], check=True,
                         capture_output=True, text=True).stdout
    found, widgets_of = {}, {}
    for entry in json.loads(out)["acroform"]["fields"]:
        own = entry.get("partialname") or not entry.get("parent")
        ref = entry["object"] if own else entry["parent"]
        found[entry["fullname"]] = "obj:" + ref
        widgets_of.setdefault(entry["fullname"], set()).add("obj:" + entry["annotation"]["object"])
    return found, widgets_of


def appearance_refs(ap):
    """The stream references of an /AP entry as qpdf's JSON writes it."""
    if isinstance(ap, str):
        return [ap] if ap.endswith(" R") else []
    if isinstance(ap, dict):
        return [ref for value in ap.values() for ref in appearance_refs(value)]
    return []


def refused_action(driver, program):
    """On the Actions tab, a page action without a page number is refused; the message stays
    on screen while that value is in the box and goes once the value is edited."""
    click_id(driver, poll("the Actions tab", lambda: labelled(driver, "Actions", "Button"))[0])

    def kind_box():
        return [w for w in widgets(driver) if w.get("role") == "ComboBox"
                and w.get("value") in ("Run a JavaScript", "Go to a page view")]
    click_id(driver, poll("the action kind list", kind_box)[0])
    click_id(driver, poll("the page view entry",
                          lambda: labelled(driver, "Go to a page view", "ListItem"))[0])
    poll("the page view kind", lambda: kind_box()[0].get("value") == "Go to a page view")
    value = poll("the Value box", lambda: labelled(driver, "Value:", "TextInput"))[0]
    driver.ok("ui.focus", {"id": value["id"]})
    check(driver.ok("ui.type", {"text": "x"}) == {"typed": True}, "ui.type")
    poll("the typed value", lambda: labelled(driver, "Value:", "TextInput")[0].get("value") == "x")
    driver.ok("ui.click", {"label": "Add"})
    poll("the refusal", lambda: labelled(driver, "Enter a page number"))
    save_screenshot(driver, program, "e2e_field_properties_refused_action.png")
    settle(driver, 0.5)  # many frames later
    check(labelled(driver, "Enter a page number"), "the refusal went before the value changed")
    check(labelled(driver, "No actions"), "a refused action was added")
    driver.ok("ui.focus", {"id": labelled(driver, "Value:", "TextInput")[0]["id"]})
    driver.ok("ui.key", {"key": "Backspace"})
    poll("the value emptied", lambda: labelled(driver, "Value:", "TextInput")[0].get("value") == "")
    poll("the refusal gone", lambda: not labelled(driver, "Enter a page number"))


def shared_three_fields(driver, program, form, names):
    """Three rows, the first two read only already, get Read Only and one tooltip at once."""
    before = qpdf_objects(form)
    chosen = rows(driver, names)[:3]
    click_widget(driver, chosen[0])
    poll("one selected field", lambda: not labelled(driver, "2 selected"))
    for count, row in ((2, chosen[1]), (3, chosen[2])):
        r = row["rect"]
        at = [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2]
        driver.ok("ui.drag", {"from": at, "to": at, "steps": 1, "modifiers": ["shift"]})
        poll(f"{count} selected fields", lambda: labelled(driver, f"{count} selected"))
    driver.ok("ui.click", {"label": "Properties…"})
    poll("Shared Field Properties", lambda: driver.state()["dialog"] == "BulkFieldProps")
    for row in ("Tooltip:", "Read Only"):
        tick = poll(f"the {row} row", lambda: labelled(driver, row, "CheckBox"))[0]
        click_id(driver, tick)
        poll(f"the {row} row ticked",
             lambda: labelled(driver, row, "CheckBox")[0].get("toggled") == "true")
    combo = labelled(driver, "Read Only", "ComboBox")[0]
    if combo.get("value") != "Yes":
        click_id(driver, combo)
        click_id(driver, poll("the Yes entry", lambda: labelled(driver, "Yes")[0:1])[0])
        poll("Yes chosen",
             lambda: labelled(driver, "Read Only", "ComboBox")[0].get("value") == "Yes")

    def tooltip_box():
        """The text box on the Tooltip row: the one level with its tick box."""
        tick = labelled(driver, "Tooltip:", "CheckBox")[0]["rect"]
        return [w for w in widgets(driver) if w.get("role") == "TextInput"
                and w["rect"][1] < tick[3] and w["rect"][3] > tick[1]]
    box = poll("the shared tooltip box", tooltip_box)[0]
    driver.ok("ui.focus", {"id": box["id"]})
    check(driver.ok("ui.type", {"text": SHARED_TOOLTIP}) == {"typed": True}, "ui.type")
    poll("the typed shared tooltip", lambda: tooltip_box()[0].get("value") == SHARED_TOOLTIP)
    save_screenshot(driver, program, "e2e_field_properties_shared_three.png")
    click_id(driver, labelled(driver, "OK", "Button")[0])
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    poll("the shared change", lambda: driver.state()["documents"][0]["dirty"])
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    after = qpdf_objects(form)
    fields, widgets_of = field_objects(form)
    targets = {fields[row["label"]]: row["label"] for row in chosen}
    target_widgets = {w for row in chosen for w in widgets_of[row["label"]]} - set(targets)
    appearances = {"obj:" + ref for key in set(targets) | target_widgets
                   for ref in appearance_refs(after[key]["value"].get("/AP"))}
    added = set(after) - set(before)
    check(not set(before) - set(after), f"objects removed: {set(before) - set(after)}")
    check(added <= appearances, f"objects added besides the fields' appearances: {added}")

    def differing(key):
        old, new = before[key]["value"], after[key]["value"]
        return {k for k in set(old) | set(new) if old.get(k) != new.get(k)}
    info = before["trailer"]["value"].get("/Info")
    for key in before:
        if key in targets:
            name = targets[key]
            new_dict = after[key]["value"]
            old_flags = before[key]["value"].get("/Ff", 0)
            check(new_dict.get("/TU") == "u:" + SHARED_TOOLTIP,
                  f"{name}: tooltip {new_dict.get('/TU')}")
            check(new_dict.get("/Ff", 0) == old_flags | 1, f"{name}: flags {new_dict.get('/Ff')}")
            allowed = {"/TU", "/AP"} | (set() if old_flags & 1 else {"/Ff"})
        elif key in target_widgets:
            allowed = {"/AP"}
        elif key == "obj:" + str(info):
            allowed = {"/ModDate"}
        elif key == "trailer":
            allowed = {"/Prev", "/Size"}
        else:
            allowed = set()
        changed = differing(key) if before[key] != after[key] else set()
        check(changed <= allowed, f"{key}: {sorted(changed)} changed, only {sorted(allowed)} may")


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
            found = poll(f"the {tab} tab", lambda: labelled(driver, tab, "Button"))
            click_id(driver, found[0])
            poll(f"{tab} shown", lambda: labelled(driver, tab, "Button")[0].get("selected"))
            save_screenshot(driver, program, f"e2e_field_properties_{tab.lower()}.png")
        refused_action(driver, program)
        click_id(driver, labelled(driver, "General", "Button")[0])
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
        checked_before = dumped_fields(form)
        shared_three_fields(driver, program, form, names)

    after = checked_before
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
