#!/usr/bin/env python3
"""Part of a paragraph made bold with the format bar, under Xvfb.

Skips (exit 77) when Xvfb, pdftotext, qpdf or mutool is missing. On a copy of
tests/data/forms/push-buttons.pdf the paragraph "The quick brown fox ..." is opened with Edit text
& images, the word "lazy" is selected with the keyboard and the bar's B pressed: the change is
applied at once while the paragraph stays open. After saving, qpdf accepts the file, pdftotext
reads the sentence unchanged and mutool's structured text shows "lazy", and only it, in the bold
face. Between, the bar's B follows the selection: off with the caret after the word, on with the
bold word selected again. After saving, a drag from the ring just outside the open, unchanged
paragraph moves it as an object. Screenshots are saved in the build folder as e2e_textedit_range_*.png.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, choose_tool, wait_for, run_on_xvfb,  # noqa: E402
                            check, poll, running_program, save_screenshot, settled_page, labelled,
                            click_widget, active, page_to_screen as screen, click_until_open_paragraph)
from textedit_e2e import open_sentence_paragraph  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
SENTENCE = "The quick brown fox jumps over the lazy dog."


def bold_characters(path):
    """The characters mutool's structured text shows in a bold face."""
    stext = subprocess.run(["mutool", "draw", "-q", "-F", "stext", "-o", "-", path, "1"],
                           check=True, capture_output=True, text=True).stdout
    bold = ""
    for font, body in re.findall(r'<font name="([^"]*)"[^>]*>(.*?)</font>', stext, re.S):
        if "Bold" in font:
            bold += "".join(re.findall(r' c="([^"]*)"', body))
    return bold


def bar_bold(driver):
    """Whether the format bar's B (beside the paragraph, right of the tools panel's) is on."""
    buttons = labelled(driver, "B")
    return bool(buttons) and max(buttons, key=lambda w: w["rect"][0]).get("selected", False)


def drag_by_the_ring(driver, page):
    """A drag from just left of the open, unchanged paragraph moves it as an object and ends its
    editing."""
    choose_tool(driver, "edit.edit_text", "edit-text")
    poll("the page settled after the save", lambda: settled_page(driver))
    # Where the page is now: the bar above it (the form's notice) may have come or gone since.
    page = active(driver)["pages_on_screen"][0]["rect"]
    at = screen(page, 200, 504)

    click_until_open_paragraph(driver, at, "the paragraph open after the save")
    wait_for(driver, "the paragraph's caret", lambda a: a["canvas"]["paragraph_typing"])
    # The sentence's line starts at x 72 and has its middle at y 503 (points): the ring lies 2 to
    # 8 pixels left of the box's outline, which is drawn 2 pixels outside the text. Found from
    # the page, not from the format bar, whose place depends on what stands around the paragraph.
    start = screen(page, 72, 503)
    ring = [start[0] - 6, start[1]]
    driver.ok("ui.drag", {"from": ring, "to": [ring[0] + 40, ring[1] + 30]})
    poll("the paragraph moved as an object",
         lambda: undo_step(driver) == "Move object")
    wait_for(driver, "the paragraph no longer open", lambda a: not a["canvas"]["open_paragraph"])


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    with running_program(program, temp, display) as (app, driver):
        page = open_sentence_paragraph(driver, form)
        poll("the text box's caret", lambda: labelled(driver, "B"))
        # The caret starts after "dog.": five steps back it stands after "lazy", four more with
        # Shift select the word.
        for _ in range(5):
            driver.ok("ui.key", {"key": "ArrowLeft"})
        for _ in range(4):
            driver.ok("ui.key", {"key": "ArrowLeft", "modifiers": ["shift"]})
        save_screenshot(driver, program, "e2e_textedit_range_selected.png")
        # The format bar's B, beside the paragraph (the tools panel has one too, at the left).
        click_widget(driver, max(labelled(driver, "B"), key=lambda w: w["rect"][0]))
        wait_for(driver, "the bold word applied with the paragraph still open",
                 lambda a: a["canvas"]["last_edit"] == "Edit text" and not a["canvas"]["pending_edit"]
                 and a["canvas"]["open_paragraph"])
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_textedit_range_bold.png")

        # The bar shows the selected characters' own face: the caret moved on shows the
        # paragraph's plain one, "lazy" selected again its bold one, without a change to send.
        driver.ok("ui.key", {"key": "ArrowRight"})
        poll("B off without a selection", lambda: not bar_bold(driver))
        for _ in range(4):
            driver.ok("ui.key", {"key": "ArrowLeft", "modifiers": ["shift"]})
        poll("B on for the bold word", lambda: bar_bold(driver))
        save_screenshot(driver, program, "e2e_textedit_range_reselected.png")

        # Nothing is left to send when the editing ends.
        choose_tool(driver, "tool.select", "select")
        wait_for(driver, "the closed paragraph",
                 lambda a: not a["canvas"]["open_paragraph"] and not a["canvas"]["pending_edit"])
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_textedit_range_saved.png")
        drag_by_the_ring(driver, page)

    check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode in (0, 3),
          "qpdf finds the saved file damaged")
    text = " ".join(subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())
    check(SENTENCE in text, f"the sentence changed: {text!r}")
    bold = bold_characters(form)
    check(bold == "lazy", f"the bold characters are {bold!r}, not 'lazy'")


def main():
    return run_on_xvfb("textedit_range", ("Xvfb", "pdftotext", "qpdf", "mutool"), False, run)


if __name__ == "__main__":
    sys.exit(main())
