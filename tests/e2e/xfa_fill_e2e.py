#!/usr/bin/env python3
"""Filling a static XFA form whose fields bind to data nodes the template names, by keyboard.

Run by CTest from the repository root: xfa_fill_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or pdftk is missing. On a file made by tests/data/forms/make_xfa_bound.py: a click on the
first field, typing, Tab, typing into the next field at once, Tab and typing into a field bound to
no data, Enter. The saved file passes qpdf --check; pdftk reads the three values; the datasets
(qpdf --qdf) hold each bound value once, in the node the data already had, and no node for the
page subform or the unbound field. Screenshots are saved as e2e_xfa_fill_*.png.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (field_values, page_to_screen as screen, answer_unsaved_prompts, check,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)

MAKER = os.path.join("tests", "data", "forms", "make_xfa_bound.py")


def dirty(driver):
    return any(d["dirty"] for d in driver.state()["documents"] if d["active"])


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "solicitud.pdf")
    subprocess.run([sys.executable, MAKER, form], check=True)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        state = wait_for(driver, "the form page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = state["pages_on_screen"][0]["rect"]

        driver.ok("ui.click", {"x": screen(page, 180, 701)[0], "y": screen(page, 180, 701)[1]})
        driver.ok("ui.type", {"text": "25/12/2024"})
        driver.ok("ui.key", {"key": "Tab"})
        # No click: the next field takes the keys as soon as Tab moved there.
        driver.ok("ui.type", {"text": "Ana"})
        save_screenshot(driver, program, "e2e_xfa_fill_tabbed.png")
        driver.ok("ui.key", {"key": "Tab"})
        driver.ok("ui.type", {"text": "aparte"})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the last field's value",
                 lambda a: a["canvas"]["last_edit"] and "Nota" in a["canvas"]["last_edit"]
                 and not a["canvas"]["pending_edit"])
        poll("the filled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_fill_filled.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not dirty(driver))
        check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode == 0,
              "qpdf --check of the saved form")
        values = field_values(form)
        check(values == {"form1[0].Page1[0].YY_FECHA[0]": "25/12/2024",
                         "form1[0].Page1[0].Nombre[0]": "Ana",
                         "form1[0].Page1[0].Nota[0]": "aparte"}, f"saved fields: {values}")
        listing = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", form, "-"],
                                 capture_output=True).stdout.decode("latin-1")
        data = re.findall(r"<xfa:data>.*?</xfa:data>", listing, re.S)
        check(len(data) == 1, f"datasets packets: {len(data)}")
        check(data[0] == "<xfa:data><form1><YY_FECHA>25/12/2024</YY_FECHA><Nombre>Ana</Nombre>"
              "</form1></xfa:data>", f"saved data: {data[0]}")

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


def main():
    return run_on_xvfb("xfa_fill", ("Xvfb", "qpdf", "pdftk"), False, run)


if __name__ == "__main__":
    sys.exit(main())
