#!/usr/bin/env python3
"""A value typed into a field, then a page shown whose open script sets that field, then Save at
once, under Xvfb.

Run by CTest from the repository root: save_typed_page_scripts_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or qpdf is missing. The two-page form of save_page_scripts_e2e.py: "typed by the user"
is typed into f on page 1 and Tab pressed, page 2 is shown (its open script works a second and a
half, then sets f to "shown") and Save is pressed while the script runs. The script ran after the
typing, so the form ends up holding "shown" as it does without the save: the document, whose last
step is the script's and which is left saved, and the file, read back by qpdf. The same with
Quit and Save at its prompt, the file read back once the program ended.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, active, answer_unsaved_prompts, check, page_to_screen,  # noqa: E402
                            poll, qpdf_values, run_on_xvfb, running_program, save_screenshot,
                            settled_page)
from save_page_scripts_e2e import saved, write_form  # noqa: E402

TYPED = "typed by the user"


def type_then_show_page_two(driver):
    """Types into f, Tab, and shows page 2, whose script then runs."""
    driver.ok("ui.open", {"path": driver.form})
    poll("the form", lambda: (driver.state().get("active") or {}).get("pages_on_screen"))
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    x, y = page_to_screen(page, 186, 710)
    driver.ok("ui.click", {"x": x, "y": y})
    poll("the field's box", lambda: (active(driver).get("field_editor") or {}).get("field") == "f")
    driver.ok("ui.key", {"key": "End"})
    for _ in range(len("before")):
        driver.ok("ui.key", {"key": "Backspace"})
    driver.ok("ui.type", {"text": TYPED})
    driver.ok("ui.key", {"key": "Tab"})
    # Page 2 and the save follow at once, as a user's clicks do.
    driver.ok("ui.set", {"key": "page", "value": "2"})


def body(program, temp, display):
    # Save: the document stays open, saved, its last step the script's.
    path = os.path.join(temp, "form.pdf")
    write_form(path)
    with running_program(program, temp, display) as (app, driver):
        driver.form = path
        type_then_show_page_two(driver)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: saved(driver.state()), limit=30)
        save_screenshot(driver, program, "e2e_save_typed_page_scripts.png")
        document = driver.state()["documents"][0]
        last = undo_step(driver)
        check(last == "Run JavaScript", f"the last step is not the script's: {last}")
        check(not document["dirty"], "the document is left with unsaved changes")
    values = qpdf_values(path)
    check(values.get("f") == "u:shown", f"saved values: {values}")

    # Quit, then Save at the unsaved-changes prompt: the program ends with the script's value saved.
    quit_path = os.path.join(temp, "quit.pdf")
    write_form(quit_path)
    with running_program(program, temp, display) as (app, driver):
        driver.form = quit_path
        type_then_show_page_two(driver)
        driver.ok("ui.quit")
        check(answer_unsaved_prompts(driver, app, "Save") == 0, "the program's exit status")
    values = qpdf_values(quit_path)
    check(values.get("f") == "u:shown", f"values saved on quitting: {values}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("save_typed_page_scripts", ("Xvfb", "qpdf"), False, body))
