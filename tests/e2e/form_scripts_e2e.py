#!/usr/bin/env python3
"""Form scripts in the window, driven through the automation socket under a private X server.

Run by CTest from the repository root: form_scripts_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or pdftk is missing. On a copy of tests/data/forms/form-scripts.pdf: a JavaScript button's alert
reaches the status line and its change is one undoable step, a quantity typed into its field is
multiplied by the price through a calculate script (read back with pdftk from the saved file), and
a value over the limit field's validate script is refused with its alert, and the JavaScript
console answers 1+1 with 2. A will-print script of a corpus file alerts when
printing is asked for. A button of an XFA form runs its JavaScript click script: its message
reaches the status line and the values it set and calculated are in the saved file; a negative
quantity fails its validate script, whose message shows while the value is kept. Screenshots are saved in the build folder as e2e_form_scripts_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, active, check, click_close, field_values, notice,  # noqa: E402
                            page_to_screen as screen, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)

FORM = os.path.join("tests", "data", "forms", "form-scripts.pdf")
XFA_FORM = os.path.join("tests", "data", "forms", "xfa-scripts.pdf")
WILL_PRINT = os.path.join(CORPUS, "structure", "compacted-syntax.pdf")


def click(driver, at):
    driver.ok("ui.click", {"x": at[0], "y": at[1]})


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def console_input(driver):
    for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]:
        if w.get("role") == "TextInput" and w.get("label") == "js-console-input":
            return w
    return None


def first_page(driver):
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        page = first_page(driver)

        # The Hello button's script: its alert in the status line, its change one step.
        click(driver, screen(page, 132, 435))
        poll("the button's alert", lambda: notice(driver) == "Hello from the form")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_scripts_button.png")
        driver.ok("ui.command", {"id": "edit.undo"})
        poll("the script's step undone", lambda: notice(driver) == "Undid Run JavaScript")
        driver.ok("ui.command", {"id": "edit.redo"})
        poll("the script's step redone", lambda: notice(driver) == "Redid Run JavaScript")

        # A quantity typed into its field: the calculate script multiplies it by the price.
        click(driver, screen(page, 186, 702))
        driver.ok("ui.key", {"key": "Backspace"})
        driver.ok("ui.type", {"text": "7"})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the typed quantity",
                 lambda a: a["canvas"]["last_edit"] and "qty" in a["canvas"]["last_edit"]
                 and not a["canvas"]["pending_edit"])
        poll("the recalculated page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_scripts_total.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not driver.state()["documents"][0]["dirty"])
        values = field_values(form)
        check(values.get("qty") == "7" and values.get("total") == "21", f"saved fields: {values}")

        # The limit's validate script refuses 500: its alert shows and the field stays empty.
        click(driver, screen(page, 186, 582))
        driver.ok("ui.type", {"text": "500"})
        driver.ok("ui.key", {"key": "Enter"})
        poll("the refusal", lambda: notice(driver) == "at most 100")
        poll("the page after the refusal", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_scripts_refused.png")
        check(not driver.state()["documents"][0]["dirty"], "the refused value changed the document")

        # The console: 1+1 is echoed and answered with 2.
        driver.ok("ui.command", {"id": "tools.js_console"})
        field = poll("the console input", lambda: console_input(driver))
        driver.ok("ui.focus", {"id": field["id"]})
        driver.ok("ui.type", {"text": "1+1"})
        poll("the typed script", lambda: (console_input(driver) or {}).get("value") == "1+1")
        driver.ok("ui.click", {"label": "Run"})
        poll("the echo and the answer",
             lambda: "> 1+1" in labels(driver) and "2" in labels(driver))
        save_screenshot(driver, program, "e2e_form_scripts_console.png")
        click_close(driver)
        poll("the console closed", lambda: driver.state()["dialog"] is None)

        # An XFA form's button: its JavaScript sets the price, the calculation follows.
        xfa_form = os.path.join(work, "xfa-form.pdf")
        shutil.copyfile(XFA_FORM, xfa_form)
        os.chmod(xfa_form, 0o644)
        driver.ok("ui.open", {"path": xfa_form})
        poll("the XFA document", lambda: len(driver.state()["documents"]) == 2)
        xfa_page = first_page(driver)
        click(driver, screen(xfa_page, 490, 575))
        poll("the XFA button's message", lambda: notice(driver) == "Price 5 for js")
        poll("the redrawn XFA page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_scripts_xfa_button.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved XFA form", lambda: not any(d["dirty"] for d in driver.state()["documents"]))
        values = field_values(xfa_form)
        check(values.get("form1[0].price[0]") == "5" and values.get("form1[0].total[0]") == "10",
              f"saved XFA fields: {values}")

        # A negative quantity fails the form's validate script: its message shows, the value
        # stays as typed and the total follows it.
        click(driver, screen(xfa_page, 200, 701))
        driver.ok("ui.key", {"key": "Backspace"})
        driver.ok("ui.type", {"text": "-2"})
        driver.ok("ui.key", {"key": "Enter"})
        poll("the validation message", lambda: notice(driver) == "Quantity cannot be negative")
        poll("the XFA page after the fill", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_scripts_xfa_invalid.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved XFA form again", lambda: not any(d["dirty"] for d in driver.state()["documents"]))
        values = field_values(xfa_form)
        check(values.get("form1[0].qty[0]") == "-2" and values.get("form1[0].total[0]") == "-10",
              f"saved XFA fields after the refused check: {values}")

        # A document's will-print script runs when printing is asked for.
        if os.path.exists(WILL_PRINT):
            driver.ok("ui.open", {"path": os.path.abspath(WILL_PRINT)})
            poll("the third document", lambda: len(driver.state()["documents"]) == 3)
            first_page(driver)
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the will-print alert", lambda: notice(driver) == "Document Will Print Action!!")
            save_screenshot(driver, program, "e2e_form_scripts_will_print.png")


def main():
    return run_on_xvfb("form_scripts", ("Xvfb", "pdftk"), False, run)


if __name__ == "__main__":
    sys.exit(main())
