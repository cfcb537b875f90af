#!/usr/bin/env python3
"""Typed text in the page's floating editors is never dropped without asking, under Xvfb.

Run by CTest from the repository root: typed_text_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or pdftotext is missing. On a copy of tests/data/forms/push-buttons.pdf: a sticky note's
typed text is posted by a click elsewhere on the page (and that click opens no second composer),
an untouched composer just closes, and Escape over typed text asks "Discard the typed text?"
before dropping it; a retyped paragraph and a form field being filled ask the same on Escape, and
so does a reply typed in the Comments panel, which a click on the page posts. A card's "More",
"Edit" box takes the keyboard when it opens. The saved file is
read back with qpdf. Screenshots are saved in the build folder as e2e_typed_text_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, active, answer_unsaved_prompts, check,
                            choose_tool, click_widget, comments, labelled, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
QUESTION = "Discard the typed text?"


def notes(driver):
    return [c.get("contents") for c in comments(driver) if c["subtype"] == "Text"]


def composer_open(driver):
    return active(driver)["canvas"]["composer_open"]


def click(driver, point, button="primary"):
    driver.ok("ui.click", {"x": point[0], "y": point[1], "button": button})


def open_note_composer(driver, page, x, y):
    choose_tool(driver, "comment.note", "note")
    click(driver, screen(page, x, y))
    wait_for(driver, "the note composer", lambda a: a["canvas"]["composer_open"])


def saved_note_texts(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for value in json.loads(out)["qpdf"][1].values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and body.get("/Subtype") == "/Text":
            found.append(body.get("/Contents", "").removeprefix("u:"))
    return found


def composer_rule(driver, program, page):
    # A click elsewhere on the page posts what was typed, and opens nothing new.
    open_note_composer(driver, page, 300, 620)
    driver.ok("ui.type", {"text": "Clean repro note"})
    save_screenshot(driver, program, "e2e_typed_text_note.png")
    click(driver, screen(page, 120, 420))
    poll("the posted note", lambda: "Clean repro note" in notes(driver))
    check(not composer_open(driver), "the click that posted the note opened another composer")
    check(active(driver)["canvas"]["last_edit"] == "Add sticky note"
          or driver.state()["documents"][0]["dirty"], "the posted note left no edit")

    # An untouched composer closes on a click elsewhere, leaving nothing behind.
    count = len(notes(driver))
    open_note_composer(driver, page, 420, 560)
    click(driver, screen(page, 120, 420))
    poll("the closed composer", lambda: not composer_open(driver))
    check(len(notes(driver)) == count, f"an empty composer added a note: {notes(driver)}")

    # Escape over typed text asks; "Keep editing" goes back to the text, "Discard" drops it.
    open_note_composer(driver, page, 420, 560)
    driver.ok("ui.type", {"text": "Asked about"})
    driver.ok("ui.key", {"key": "Escape"})
    poll("the discard question", lambda: labelled(driver, QUESTION))
    check(composer_open(driver), "Escape dropped the typed text without asking")
    save_screenshot(driver, program, "e2e_typed_text_question.png")
    driver.ok("ui.click", {"label": "Keep editing"})
    poll("the question gone", lambda: not labelled(driver, QUESTION))
    driver.ok("ui.type", {"text": " and kept"})
    driver.ok("ui.key", {"key": "Escape"})
    poll("the question again", lambda: labelled(driver, QUESTION))
    # Escape on the question itself takes it away and keeps the text.
    driver.ok("ui.key", {"key": "Escape"})
    poll("the question gone after Escape", lambda: not labelled(driver, QUESTION))
    check(composer_open(driver), "Escape on the question closed the composer")
    driver.ok("ui.key", {"key": "Escape"})
    poll("the question once more", lambda: labelled(driver, QUESTION))
    driver.ok("ui.click", {"label": "Discard"})
    poll("the discarded composer", lambda: not composer_open(driver))
    check(len(notes(driver)) == count, f"the discarded text was posted: {notes(driver)}")

    # Escape on an untouched composer closes it at once.
    open_note_composer(driver, page, 420, 560)
    driver.ok("ui.key", {"key": "Escape"})
    poll("the untouched composer closed by Escape", lambda: not composer_open(driver))


def paragraph_rule(driver, program, page):
    choose_tool(driver, "edit.edit_text", "edit-text")
    click(driver, screen(page, 200, 504))
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    driver.ok("ui.type", {"text": " Typed on"})
    driver.ok("ui.key", {"key": "Escape"})
    poll("the paragraph's question", lambda: labelled(driver, QUESTION))
    check(active(driver)["canvas"]["open_paragraph"], "Escape closed the retyped paragraph")
    save_screenshot(driver, program, "e2e_typed_text_paragraph_question.png")
    driver.ok("ui.click", {"label": "Discard"})
    wait_for(driver, "the dropped paragraph", lambda a: not a["canvas"]["open_paragraph"])
    check(active(driver)["canvas"]["last_edit"] != "Edit text", "the discarded paragraph was kept")


def field_rule(driver, program, page):
    choose_tool(driver, "tool.select", "select")
    before = active(driver)["canvas"]["last_edit"]
    click(driver, screen(page, 150, 700))  # the text field that holds "Ann"
    driver.ok("ui.key", {"key": "End"})
    driver.ok("ui.type", {"text": " Typed"})
    driver.ok("ui.key", {"key": "Escape"})
    poll("the field's question", lambda: labelled(driver, QUESTION))
    save_screenshot(driver, program, "e2e_typed_text_field_question.png")
    driver.ok("ui.click", {"label": "Discard"})
    poll("the question answered", lambda: not labelled(driver, QUESTION))
    check(active(driver)["canvas"]["last_edit"] == before, "the discarded field value was kept")


def replies(driver):
    return [c.get("contents") for c in comments(driver) if c["subtype"] == "Text" and c["reply"]]


def reply_box(driver, page):
    if driver.state()["right_panel"] != "Comments":
        driver.ok("ui.click", {"label": "Comments"})
    card = poll("the note's card", lambda: [
        w for w in driver.ok("ui.inspect", {"query": "Clean repro note"})["widgets"]
        if w.get("role") == "ListItem" and w.get("label", "").endswith(": Clean repro note")])
    click_widget(driver, card[0])
    field = poll("the reply box", lambda: labelled(driver, "Add a reply", "TextInput"))
    click_widget(driver, field[0])
    poll("the reply box focused",
         lambda: [w for w in labelled(driver, "Add a reply", "TextInput") if w.get("focused")])


def reply_rule(driver, program, page):
    # A click on the page posts the reply that was typed.
    reply_box(driver, page)
    driver.ok("ui.type", {"text": "Clicked away reply"})
    click(driver, screen(page, 120, 420))
    poll("the posted reply", lambda: "Clicked away reply" in replies(driver))
    save_screenshot(driver, program, "e2e_typed_text_reply_posted.png")

    # Escape over a typed reply asks, and "Discard" drops it.
    reply_box(driver, page)
    driver.ok("ui.type", {"text": "Escaped reply"})
    driver.ok("ui.key", {"key": "Escape"})
    poll("the reply's question", lambda: labelled(driver, QUESTION))
    check([w for w in labelled(driver, "Add a reply", "TextInput")
           if w.get("value") == "Escaped reply"], "Escape emptied the reply box without asking")
    save_screenshot(driver, program, "e2e_typed_text_reply_question.png")
    driver.ok("ui.click", {"label": "Discard"})
    poll("the reply question answered", lambda: not labelled(driver, QUESTION))
    check("Escaped reply" not in replies(driver), f"the discarded reply was posted: {replies(driver)}")
    check(not [w for w in labelled(driver, "Add a reply", "TextInput")
               if w.get("value") == "Escaped reply"], "the discarded reply stayed in its box")


def card_edit_rule(driver, program, page):
    # The card's "More" menu, "Edit": the box takes the keyboard as it opens, so End moves the
    # caret inside it (not the document to its last page) and the typing lands in the box.
    reply_box(driver, page)
    driver.ok("ui.key", {"key": "Escape"})
    driver.ok("ui.click", {"label": "More"})
    # The menu's entry, below the top bar's Edit tab.
    entry = poll("the card menu", lambda: [w for w in labelled(driver, "Edit") if w["rect"][1] > 150])
    driver.ok("ui.click", {"id": entry[0]["id"]})
    poll("the edit box", lambda: labelled(driver, "Comment text", "TextInput"))
    before = active(driver)["page"]
    driver.ok("ui.key", {"key": "End"})
    driver.ok("ui.type", {"text": " EDITED"})
    poll("the typing in the edit box", lambda: [
        w for w in labelled(driver, "Comment text", "TextInput")
        if w.get("value") == "Clean repro note EDITED"])
    check(active(driver)["page"] == before, "End turned the document's page")
    save_screenshot(driver, program, "e2e_typed_text_card_edit.png")
    driver.ok("ui.click", {"label": "Save"})
    poll("the edited note", lambda: "Clean repro note EDITED" in notes(driver))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        composer_rule(driver, program, page)
        paragraph_rule(driver, program, page)
        field_rule(driver, program, page)
        reply_rule(driver, program, page)
        card_edit_rule(driver, program, page)

        choose_tool(driver, "tool.select", "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        saved = saved_note_texts(path)
        check(sorted(saved) == ["Clean repro note EDITED", "Clicked away reply"], f"saved notes: {saved}")
        text = subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                              text=True).stdout
        check("Typed on" not in text, "the discarded paragraph reached the file")
        check("Ann Typed" not in text, "the discarded field value reached the file")
        if not driver.ok("ui.quit")["quitting"]:
            poll("the save prompt", lambda: driver.state()["close_prompt"])
            answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("typed_text", ("Xvfb", "qpdf", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
