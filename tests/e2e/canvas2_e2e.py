#!/usr/bin/env python3
"""Form fields, text boxes and paragraphs edited on the page canvas, under a private X server.

Run by CTest from the repository root: canvas2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf, pdftotext or the shared corpus is missing. On a copy of forms/field-types.pdf: fills a
text field and ticks a check box by clicks, adds a text field by dragging with the form tool and
moves it, adds a text box and moves it, opens a paragraph with "Edit text & images", saves and
reads the file back with qpdf and pdftotext. Screenshots are saved in the build folder as
e2e_canvas2_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, choose_tool, active, wait_for, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")


def click(driver, at):
    driver.ok("ui.click", {"x": at[0], "y": at[1]})



def fields(path):
    out = subprocess.run(["qpdf", "--json", "--json-key=acroform", path], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["acroform"]["fields"]


def widget_rects(path):
    out = subprocess.run(["qpdf", "--json=1", "--json-key=objects", path], check=True,
                         capture_output=True, text=True).stdout
    rects = {}
    for value in json.loads(out)["objects"].values():
        if isinstance(value, dict) and value.get("/Subtype") == "/Widget" and value.get("/T"):
            rects[value["/T"].lstrip("u:")] = value.get("/Rect")
    return rects


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    before = {f["fullname"] for f in fields(form)}
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        wait_for(driver, "the form page", lambda a: a["pages_on_screen"])
        poll("the settled form page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]

        # Filling: type into the text field, then tick check box 1 with a click.
        click(driver, screen(page, 192, 697.3))
        driver.ok("ui.type", {"text": "Canvas two"})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the filled text field",
                 lambda a: a["canvas"]["last_edit"] and "text" in a["canvas"]["last_edit"])
        click(driver, screen(page, 124.7, 560.3))
        wait_for(driver, "the ticked check box",
                 lambda a: a["canvas"]["last_edit"] and "checkbox1" in a["canvas"]["last_edit"])
        poll("the redrawn form", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_canvas2_filled.png")

        # Preparing the form: a text field dragged out with the field tool, then moved.
        choose_tool(driver, "form.add.text", "field-text")
        driver.ok("ui.drag", {"from": screen(page, 300, 470), "to": screen(page, 460, 440)})
        state = wait_for(driver, "the new field", lambda a: a["canvas"]["last_edit"] == "Add field")
        check(state["canvas"]["form_preparing"], f"not preparing: {state['canvas']}")
        poll("the select tool back", lambda: driver.state().get("quick_tool") == "select")
        poll("the redrawn form", lambda: settled_page(driver))
        driver.ok("ui.drag", {"from": screen(page, 380, 455), "to": screen(page, 430, 405)})
        state = wait_for(driver, "the moved field",
                         lambda a: a["canvas"]["last_edit"] == "Change field properties")
        check(state["canvas"]["form_primary"] is not None, f"selection: {state['canvas']}")
        poll("the redrawn form", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_canvas2_form_editor.png")

        # A text box: a click opens it, typed text and a click elsewhere add it; a drag moves it.
        choose_tool(driver, "edit.text", "add-text")
        click(driver, screen(page, 300, 330))
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
        driver.ok("ui.type", {"text": "Boxed words"})
        save_screenshot(driver, program, "e2e_canvas2_text_box_typing.png")
        click(driver, screen(page, 480, 740))
        wait_for(driver, "the added text box", lambda a: a["canvas"]["last_edit"] == "Add text")
        poll("the redrawn page", lambda: settled_page(driver))
        driver.ok("ui.drag", {"from": screen(page, 320, 322), "to": screen(page, 380, 292)})
        wait_for(driver, "the moved text box",
                 lambda a: a["canvas"]["last_edit"] not in (None, "Add text")
                 and a["canvas"]["selected_item"] is not None)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_canvas2_text_box.png")

        # Edit text & images: paragraphs show as boxes; a click opens one.
        choose_tool(driver, "edit.edit_text", "edit-text")
        driver.ok("ui.move", {"x": screen(page, 100, 792 - 63)[0], "y": screen(page, 100, 792 - 63)[1]})
        save_screenshot(driver, program, "e2e_canvas2_paragraphs.png")
        click(driver, screen(page, 100, 792 - 63))
        state = wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        check(state["canvas"]["open_paragraph"][0] == 1, f"paragraph: {state['canvas']}")

        # Saved and read back.
        choose_tool(driver, "tool.select", "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        after = {f["fullname"]: f for f in fields(form)}
        check(after["text"]["value"] == "u:Canvas two", f"text value: {after['text']['value']}")
        check(after["checkbox1"]["value"] == "/Yes", f"check box: {after['checkbox1']['value']}")
        added = [name for name in after if name not in before]
        check(len(added) == 1, f"new fields: {added}")
        rect = widget_rects(form).get(added[0])
        check(rect is not None and abs(rect[0] - 350) < 2 and abs(rect[3] - 420) < 2,
              f"moved field rectangle: {rect}")
        text = subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                              text=True).stdout
        check("Boxed words" in text, f"text box missing from: {text!r}")


def main():
    return run_on_xvfb("canvas2", ("Xvfb", "qpdf", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
