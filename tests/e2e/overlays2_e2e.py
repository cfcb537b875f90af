#!/usr/bin/env python3
"""Push buttons, the combo box editor, Fill & Sign text and paragraph editing on the page,
driven through the automation socket under a private X server.

Run by CTest from the repository root: overlays2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or pdftotext is missing. On a copy of tests/data/forms/push-buttons.pdf: a SubmitForm button
only says where it would send, a combo box value is chosen from the list under it, Fill & Sign
text is typed on the page, a paragraph is retyped with the Edit text tool and set bold on its
format bar, a file is attached where the Attach tool clicked, the Reset button clears the form
and a LastPage button turns to page 2; the saved file is read back with pdftotext (and its
fonts with pdffonts).
Screenshots are saved in the build folder as e2e_overlay2_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (comments, page_to_screen as screen, choose_tool, active, wait_for,
                            run_on_xvfb, check, poll, running_program, save_screenshot,
                            settled_page)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")


def click(driver, at):
    driver.ok("ui.click", {"x": at[0], "y": at[1]})



def list_items(driver, label):
    found = driver.ok("ui.inspect", {"query": label})["widgets"]
    return [w for w in found if w.get("label") == label]


def first_page(driver):
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def edited(driver, what, name):
    return wait_for(driver, what, lambda a: a["canvas"]["last_edit"] == name
                    and not a["canvas"]["pending_edit"])


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    # The file picker answers once, for the file the Attach tool's click asks for.
    attached = os.path.join(work, "notes.txt")
    with open(attached, "w") as f:
        f.write("attached notes\n")
    picker = os.path.join(work, "picker.txt")
    with open(picker, "w") as f:
        f.write(attached + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": form})
        page = first_page(driver)

        # A SubmitForm button sends nothing: the status line says so.
        click(driver, screen(page, 350, 605))
        poll("the submit notice",
             lambda: "doesn't send form data" in (driver.state().get("notice") or ""))
        save_screenshot(driver, program, "e2e_overlay2_submit.png")

        # The combo box: the options list under it, Green chosen by a click.
        click(driver, screen(page, 150, 652))
        poll("the options list", lambda: list_items(driver, "Green"))
        save_screenshot(driver, program, "e2e_overlay2_combo.png")
        driver.ok("ui.click", {"label": "Green"})
        wait_for(driver, "the chosen colour",
                 lambda a: a["canvas"]["last_edit"] and "colour" in a["canvas"]["last_edit"])
        poll("the list closed", lambda: not list_items(driver, "Blue"))

        # Fill & Sign text typed where the tool clicked; Enter adds it.
        choose_tool(driver, "sign.fill.text", "fill-text")
        click(driver, screen(page, 320, 700))
        driver.ok("ui.type", {"text": "Signed by Ann"})
        save_screenshot(driver, program, "e2e_overlay2_fill_text.png")
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the Fill & Sign text",
                 lambda a: a["canvas"]["last_edit"] and "colour" not in a["canvas"]["last_edit"]
                 and not a["canvas"]["pending_edit"])
        poll("the redrawn page", lambda: settled_page(driver))

        # A paragraph retyped with the Edit text tool: one "Edit text" change.
        choose_tool(driver, "edit.edit_text", "edit-text")
        click(driver, screen(page, 200, 504))
        wait_for(driver, "the open paragraph's caret",
                 lambda a: a["canvas"]["open_paragraph"] and a["canvas"]["paragraph_typing"])
        # The caret starts where the click was; this run types on after the last word.
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": " Twice."})
        save_screenshot(driver, program, "e2e_overlay2_paragraph.png")
        # The format bar's B clicked with the pointer: the paragraph stays open and turns bold,
        # and the face goes with the text as the same one edit.
        bold = poll("the format bar", lambda: list_items(driver, "B"))[0]["rect"]
        click(driver, [(bold[0] + bold[2]) / 2, (bold[1] + bold[3]) / 2])
        poll("bold chosen", lambda: any(w.get("selected") for w in list_items(driver, "B")))
        check(active(driver)["canvas"]["open_paragraph"], "the format bar's click closed the paragraph")
        save_screenshot(driver, program, "e2e_overlay2_paragraph_bold.png")
        # Ctrl+Enter, whether or not the box has taken the keyboard back from the bar yet, commits.
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        edited(driver, "the edited paragraph", "Edit text")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_overlay2_paragraph_done.png")

        # A click with the Attach tool asks for a file and pins it where the page was clicked.
        driver.ok("ui.set", {"key": "quick", "value": "attach"})
        poll("the attach tool", lambda: driver.state().get("quick_tool") == "attach")
        click(driver, screen(page, 520, 120))
        wait_for(driver, "the attachment comment",
                 lambda a: any(c["subtype"] == "FileAttachment" for c in comments(driver)))
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_overlay2_attached.png")

        # Reset clears the chosen colour; LastPage turns to page 2.
        choose_tool(driver, "tool.select", "select")
        click(driver, screen(page, 120, 605))
        edited(driver, "the cleared form", "Clear form")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_overlay2_reset.png")
        click(driver, screen(page, 240, 605))
        wait_for(driver, "page 2", lambda a: a["page"] == 2)

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        text = subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                              text=True).stdout
        check("The quick brown fox jumps over the lazy dog. Twice." in " ".join(text.split()),
              f"edited paragraph missing from: {text!r}")
        check("Signed by Ann" in text, f"Fill & Sign text missing from: {text!r}")
        if shutil.which("pdffonts"):
            fonts = subprocess.run(["pdffonts", form], check=True, capture_output=True,
                                   text=True).stdout
            check("Helvetica-Bold" in fonts, f"the bold face is missing from: {fonts}")


def main():
    return run_on_xvfb("overlays2", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
