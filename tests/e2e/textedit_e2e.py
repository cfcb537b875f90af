#!/usr/bin/env python3
"""Retyping a paragraph and typing a text box on the page, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On a copy of tests/data/forms/push-buttons.pdf:
a paragraph is opened with Edit text & images, typed into and committed; a text box is added
with the Add text tool, typed into and committed by turning to another tool; the saved file is
read back with pdftotext. Screenshots are saved in the build folder as e2e_textedit_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, choose_tool, active, wait_for, run_on_xvfb, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")



def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]

        # The paragraph opens in place: the unchanged text first, then typed words after it.
        choose_tool(driver, "edit.edit_text", "edit-text")
        at = screen(page, 200, 504)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        save_screenshot(driver, program, "e2e_textedit_paragraph_open.png")
        driver.ok("ui.type", {"text": " Retyped in place."})
        save_screenshot(driver, program, "e2e_textedit_paragraph_typed.png")
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the edited paragraph",
                 lambda a: a["canvas"]["last_edit"] == "Edit text" and not a["canvas"]["pending_edit"]
                 and not a["canvas"]["open_paragraph"])
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_textedit_paragraph_done.png")

        # A text box typed on an empty part of the page, committed by turning to another tool.
        choose_tool(driver, "edit.text", "add-text")
        at = screen(page, 80, 300)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
        driver.ok("ui.type", {"text": "Boxed words"})
        save_screenshot(driver, program, "e2e_textedit_text_box.png")
        choose_tool(driver, "tool.select", "select")
        wait_for(driver, "the added text box",
                 lambda a: not a["canvas"]["text_box_open"] and not a["canvas"]["pending_edit"]
                 and a["canvas"]["last_edit"] != "Edit text")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_textedit_text_box_done.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        text = " ".join(subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                                       text=True).stdout.split())
        check("lazy dog. Retyped in place." in text, f"edited paragraph missing from: {text!r}")
        check("Boxed words" in text, f"text box missing from: {text!r}")


def main():
    return run_on_xvfb("textedit", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
