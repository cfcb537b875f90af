#!/usr/bin/env python3
"""Retyping a paragraph and typing a text box on the page, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On a copy of tests/data/forms/push-buttons.pdf:
a paragraph is opened with Edit text & images, typed into and committed; a text box is added
with the Add text tool, typed into and committed by turning to another tool; two more are kept
and dropped by the buttons beside the box; the saved file is
read back with pdftotext. Screenshots are saved in the build folder as e2e_textedit_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen as screen, choose_tool, active, wait_for, run_on_xvfb, check, poll, running_program,
                            save_screenshot, settled_page, labelled, click_widget, click_until_open_paragraph)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")



def entry_buttons(driver, program, page):
    """The two buttons beside a typed text box: the tick keeps the text, the cross drops it."""
    choose_tool(driver, "edit.text", "add-text")
    for words, button, at in (("Kept by the tick", "Done adding text", 250),
                              ("Thrown away", "Discard this text (Esc)", 200)):
        before = active(driver)["canvas"]["last_edit"]
        point = screen(page, 80, at)
        driver.ok("ui.click", {"x": point[0], "y": point[1]})
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
        driver.ok("ui.type", {"text": words})
        found = poll(f"the button {button!r}", lambda: labelled(driver, button))
        if button == "Done adding text":
            save_screenshot(driver, program, "e2e_textedit_entry_buttons.png")
        click_widget(driver, found[0])
        wait_for(driver, "the closed text box",
                 lambda a: not a["canvas"]["text_box_open"] and not a["canvas"]["pending_edit"])
        if button == "Done adding text":
            wait_for(driver, "the kept text", lambda a: a["canvas"]["last_edit"] == "Add text")
        else:
            check(active(driver)["canvas"]["last_edit"] == before, "the dropped text made an edit")


def open_sentence_paragraph(driver, form):
    """Opens the form and its paragraph "The quick brown fox ..." with Edit text & images, the
    caret after its last word; returns the page's rectangle on screen."""
    driver.ok("ui.open", {"path": form})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    at = screen(page, 200, 504)
    click_until_open_paragraph(driver, at, "the open paragraph")
    # Keys that move the caret need the box to hold the keyboard; typed text would be kept.
    wait_for(driver, "the paragraph's caret", lambda a: a["canvas"]["paragraph_typing"])
    # The caret starts where the click was; these runs type on after the last word.
    driver.ok("ui.key", {"key": "End"})
    return page


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    with running_program(program, temp, display) as (app, driver):
        # The paragraph opens in place: the unchanged text first, then typed words after it.
        page = open_sentence_paragraph(driver, form)
        save_screenshot(driver, program, "e2e_textedit_paragraph_open.png")
        driver.ok("ui.type", {"text": " Retyped in place."})
        save_screenshot(driver, program, "e2e_textedit_paragraph_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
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

        entry_buttons(driver, program, page)

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        text = " ".join(subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                                       text=True).stdout.split())
        check("lazy dog. Retyped in place." in text, f"edited paragraph missing from: {text!r}")
        check("Boxed words" in text, f"text box missing from: {text!r}")
        check("Kept by the tick" in text, f"text kept by its button missing from: {text!r}")
        check("Thrown away" not in text, f"discarded text in: {text!r}")


def main():
    return run_on_xvfb("textedit", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
