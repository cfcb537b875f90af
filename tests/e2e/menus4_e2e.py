#!/usr/bin/env python3
"""A combo box's popup on the page and a long export's progress toast, driven through the
automation socket under a private X server.

Run by CTest from the repository root: menus4_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf
or the shared corpus is missing. On a copy of tests/data/forms/push-buttons.pdf the combo box
"colour" is opened, its popup shows the field's name over the options, "Blue" is chosen and the
saved file holds it. Then every page of a 117-page corpus file is exported as pictures: the
progress toast shows while the export runs, and its Cancel stops the export without writing a
file. Screenshots are saved in the build folder as e2e_menus4_*.png.
"""

import glob
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, active, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
LONG = os.path.join(CORPUS, "big", "geotopo-117-pages.pdf")


def widgets(driver, query=""):
    params = {"limit": 3000}
    if query:
        params["query"] = query
    return driver.ok("ui.inspect", params)["widgets"]


def labelled(driver, label):
    return [w for w in widgets(driver, label) if w.get("label") == label]


def field_value(path, name):
    """The /V of the field named `name` in the saved file, as qpdf's JSON writes it."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=acroform", path], check=True,
                         capture_output=True, text=True).stdout
    for field in json.loads(out)["acroform"]["fields"]:
        if field.get("fullname") == name:
            return field.get("value")
    return None


def combo_popup(driver, program, form):
    driver.ok("ui.open", {"path": form})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    at = screen(page, 150, 652)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the combo box's options", lambda: labelled(driver, "Blue"))
    check(labelled(driver, "colour"), "the popup's heading names the field")
    marked = [w.get("label") for w in widgets(driver) if w.get("role") == "ListItem"
              and w.get("selected")]
    check(marked == ["Red"], f"marked rows {marked}")
    save_screenshot(driver, program, "e2e_menus4_combo.png")
    driver.ok("ui.click", {"label": "Blue"})
    wait_for(driver, "the chosen value",
             lambda a: a["canvas"]["last_edit"] and not a["canvas"]["pending_edit"])
    poll("the popup closed", lambda: not labelled(driver, "Green"))
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved form", lambda: not driver.state()["documents"][0]["dirty"])
    value = field_value(form, "colour")
    check(value == "u:Blue", f"saved value {value!r}")


def export_progress(driver, program, document, folder):
    driver.ok("ui.open", {"path": document})
    poll("the long document", lambda: len(driver.state()["documents"]) == 2)
    poll("its settled page", lambda: settled_page(driver))
    driver.ok("ui.set", {"key": "dialog", "value": "export-image"})
    poll("the Export dialog", lambda: (driver.state().get("dialog") or "").startswith("Export"))
    poll("the Export dialog's body", lambda: labelled(driver, "Resolution"))
    driver.ok("ui.click", {"label": "Export"})
    poll("the progress toast", lambda: labelled(driver, "Exporting"))
    save_screenshot(driver, program, "e2e_menus4_progress.png")
    driver.ok("ui.click", {"label": "Cancel"})
    poll("the cancelled export", lambda: "Export cancelled." in (driver.state().get("notice") or ""))
    check(not labelled(driver, "Exporting"), "the toast outlived its export")
    check(not glob.glob(os.path.join(folder, "*")), "a cancelled export wrote files")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    exported = os.path.join(work, "exported")
    os.makedirs(exported)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(exported + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        combo_popup(driver, program, form)
        export_progress(driver, program, LONG, exported)
        driver.ok("ui.quit")
        poll("the program's end", lambda: app.poll() is not None)


def main():
    return run_on_xvfb("menus4", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
