#!/usr/bin/env python3
"""What the canvas context menus start, and copying a selected picture, under a private X server.

Run by CTest from the repository root: context_composer_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. On a copy of a commented form: "Add a sticky note
here" opens the note composer (nothing is added until it is posted), "Edit text…" opens it on the
comment's text, and each posted text ends up in the saved file. On a copy of a page with one
picture: the page menu over the picture offers the two image copies; a picture selected with
"Edit text & images" is copied while its page is unchanged, also after it was moved, and after an
undo changed the page underneath it the copy is refused. Screenshots are saved in the build folder
as e2e_context_composer_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, active, answer_unsaved_prompts, check,  # noqa: E402
                            choose_tool, comments, notice, page_to_screen, poll, run_on_xvfb,
                            running_program, save_screenshot, settled_page, wait_for)

COMMENTED = os.path.join(CORPUS, "forms", "form-fields-and-annotations.pdf")
COMMENTED_SIZE = (612.0, 792.0)
PICTURE = os.path.join(CORPUS, "filters", "image-streams-small.pdf")
PICTURE_SIZE = (612.0, 392.0)  # one picture at 184,100 - 428,244


def copy_went_ahead(text):
    """The picture reached the clipboard step: copied, or only the clipboard program missing (a
    machine without xclip)."""
    return text.startswith("The image has been copied") or text.startswith(
        "Couldn't copy the image: no program that puts pictures on the clipboard")


def menu_labels(driver):
    return [w.get("label") for w in driver.ok("ui.inspect", {"role": "menuitem"})["widgets"]]


def open_menu_at(driver, point, wanted):
    driver.ok("ui.click", {"x": point[0], "y": point[1], "button": "secondary"})
    return poll(f"the menu row {wanted}", lambda: (lambda rows: rows if wanted in rows else None)(
        menu_labels(driver)))


def saved_contents(path):
    """The /Contents of every annotation of the saved file, as qpdf reads them."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for value in json.loads(out)["qpdf"][1].values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and "/Contents" in body and "/Subtype" in body:
            found.append(body["/Contents"])
    return found


def post_typed(driver, text):
    """Replaces whatever the open composer holds with `text` and posts it."""
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": text})
    driver.ok("ui.click", {"label": "Post"})
    wait_for(driver, "the composer closed", lambda a: not a["canvas"]["composer_open"])


def note_and_edit(driver, program, work):
    path = os.path.join(work, "commented.pdf")
    shutil.copyfile(COMMENTED, path)
    os.chmod(path, 0o644)
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the page", lambda a: a["pages_on_screen"] and a["raster_memory"]["page_count"])
    poll("the settled page", lambda: settled_page(driver))
    state = active(driver)
    page = state["pages_on_screen"][0]["rect"]
    before = len(comments(driver))

    # The sticky note waits for its text: the composer opens and nothing is added yet.
    open_menu_at(driver, page_to_screen(page, 400, 650, COMMENTED_SIZE), "Add a sticky note here")
    driver.ok("ui.click", {"label": "Add a sticky note here"})
    state = wait_for(driver, "the note composer", lambda a: a["canvas"]["composer_open"])
    check(len(comments(driver)) == before, "the menu added a note before its text was typed")
    driver.ok("ui.type", {"text": "Typed into the note"})
    save_screenshot(driver, program, "e2e_context_composer_note.png")
    check("is not available yet" not in notice(driver), notice(driver))
    driver.ok("ui.click", {"label": "Post"})
    state = wait_for(driver, "the posted note", lambda a: any(
        c["contents"] == "Typed into the note" and c["subtype"] == "Text"
        for c in comments(driver)))
    note = next(c for c in comments(driver) if c["contents"] == "Typed into the note")
    check(abs(note["rect"][0] - 400) < 2, f"the note is not at the clicked point: {note['rect']}")

    # "Edit text…" on the new note opens the composer on its text; the posted text replaces it.
    poll("the settled page", lambda: settled_page(driver))
    rect = note["rect"]
    centre = page_to_screen(page, (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2, COMMENTED_SIZE)
    open_menu_at(driver, centre, "Edit text…")
    driver.ok("ui.click", {"label": "Edit text…"})
    wait_for(driver, "the edit composer", lambda a: a["canvas"]["composer_open"])
    save_screenshot(driver, program, "e2e_context_composer_edit.png")
    check("is not available yet" not in notice(driver), notice(driver))
    post_typed(driver, "Edited from the menu")
    state = wait_for(driver, "the edited note", lambda a: any(
        c["contents"] == "Edited from the menu" for c in comments(driver)))
    check(not any(c["contents"] == "Typed into the note" for c in comments(driver)),
          "the old text is still there")
    check(len(comments(driver)) == before + 1, "editing the text added a comment")

    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    written = saved_contents(path)
    check(any("Edited from the menu" in c for c in written), f"saved contents: {written}")
    driver.ok("ui.command", {"id": "file.close"})
    poll("the document closed", lambda: not driver.state()["documents"])


def picture_copies(driver, program, work):
    path = os.path.join(work, "picture.pdf")
    shutil.copyfile(PICTURE, path)
    os.chmod(path, 0o644)
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    centre = page_to_screen(page, 306, 172, PICTURE_SIZE)

    # The page menu over the picture: both copies, then a separator before the sticky note.
    rows = open_menu_at(driver, centre, "Copy Image")
    check(rows[rows.index("Copy Image") + 1] == "Copy Image in Original Format", f"{rows}")
    check(rows.index("Add a sticky note here") > rows.index("Copy Image in Original Format"),
          f"{rows}")
    save_screenshot(driver, program, "e2e_context_composer_image_menu.png")
    driver.ok("ui.click", {"label": "Copy Image in Original Format"})
    poll("the copied picture", lambda: copy_went_ahead(notice(driver)))
    # Empty page: no image rows.
    rows = open_menu_at(driver, page_to_screen(page, 40, 360, PICTURE_SIZE), "Comments panel")
    check("Copy Image" not in rows, f"image rows over an empty spot: {rows}")
    driver.ok("ui.click", {"x": 2, "y": 2})
    poll("the menu closed", lambda: not menu_labels(driver))

    choose_tool(driver, "edit.edit_text", "edit-text")
    driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
    wait_for(driver, "the selected picture", lambda a: a["canvas"]["image_selection"])

    driver.ok("ui.command", {"id": "edit.copy"})
    poll("the copy of the selected picture", lambda: copy_went_ahead(notice(driver)))
    driver.ok("ui.click", {"x": centre[0] + 2, "y": centre[1] + 2})  # a click on it keeps it

    # Moved by its own drag, the picture is still the selected one and copies.
    driver.ok("ui.drag", {"from": centre, "to": (centre[0] + 40, centre[1])})
    wait_for(driver, "the moved picture", lambda a: a["canvas"]["last_edit"] == "Move image")
    poll("the settled page", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "edit.copy"})
    poll("the copy after the move", lambda: copy_went_ahead(notice(driver)))

    # An undo moves the picture back under the selection: the copy is refused.
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the undone move", lambda: notice(driver).startswith("Undid"))
    poll("the settled page", lambda: settled_page(driver))
    check(active(driver)["canvas"]["image_selection"], "the undo ended the selection")
    driver.ok("ui.command", {"id": "edit.copy"})
    poll("the refused copy", lambda: notice(driver) == "The page has changed; select the image again")
    save_screenshot(driver, program, "e2e_context_composer_page_changed.png")
    wait_for(driver, "the selection cleared", lambda a: a["canvas"]["image_selection"] is None)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    with running_program(program, temp, display) as (app, driver):
        note_and_edit(driver, program, work)
        picture_copies(driver, program, work)
        if not driver.ok("ui.quit")["quitting"]:
            poll("the save prompt", lambda: driver.state()["close_prompt"])
        answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("context_composer", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
