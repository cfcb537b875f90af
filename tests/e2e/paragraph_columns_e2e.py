#!/usr/bin/env python3
"""Typing a word into a justified body paragraph of a two-column LibreOffice document, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On a copy of
tests/data/paragraphs/libreoffice-two-column.pdf: the Abstract's body paragraph is opened with
Edit text & images by a click just after the word "records", a word is typed there and committed,
and the saved file is read back with pdftotext: the word stands where it was typed, the heading
and the other column are untouched. A sentence that would run into the heading below is not
committed without asking, whether the paragraph is left by Enter, another tool or a save: Undo
drops it, and a save waits for the answer and goes on after Keep. Screenshots are saved in the
build folder as e2e_paragraph_columns_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page, labelled,
                            click_widget)  # noqa: E402

DOCUMENT = os.path.join("tests", "data", "paragraphs", "libreoffice-two-column.pdf")
A4 = (595.0, 842.0)


def words_of(path):
    return " ".join(subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    document = os.path.join(work, "two-column.pdf")
    shutil.copyfile(DOCUMENT, document)
    os.chmod(document, 0o644)
    before = words_of(document)
    # Installed faces are where a letter the subset lacks comes from.
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        # Just after "records" on the paragraph's second line.
        at = page_to_screen(page, 147.4, 714.0, A4)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        save_screenshot(driver, program, "e2e_paragraph_columns_open.png")
        driver.ok("ui.type", {"text": " Zebra"})
        save_screenshot(driver, program, "e2e_paragraph_columns_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_paragraph_columns_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        after = words_of(document)
        expected = before.replace("their own records of tides", "their own records Zebra of tides", 1)
        check(expected != before, f"the paragraph was not found in: {before!r}")
        check(after == expected, f"saved words differ:\n{after!r}\nexpected:\n{expected!r}")

        # Text that would run into the heading below is not committed without asking, however
        # the paragraph is left: Enter, another tool, a save.
        sentence = (" Later chapters compare the harbour books with the printed almanacs line by"
                    " line and season by season.")

        def type_long_sentence():
            at = page_to_screen(page, 170.5, 647.5, A4)
            driver.ok("ui.click", {"x": at[0], "y": at[1]})
            wait_for(driver, "the reopened paragraph", lambda a: a["canvas"]["open_paragraph"])
            driver.ok("ui.type", {"text": sentence})

        def answer(label, tool_kept=True):
            button = poll(f"the {label} answer", lambda: labelled(driver, label))
            # Another tool closes the paragraph tool's own state; the question stays.
            if tool_kept:
                check(active(driver)["canvas"]["open_paragraph"],
                      "the paragraph closed before the answer")
            return button[0]

        type_long_sentence()
        # While open, the preview breaks its lines as the commit will.
        save_screenshot(driver, program, "e2e_paragraph_columns_preview.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        undo = answer("Undo")
        save_screenshot(driver, program, "e2e_paragraph_columns_overflow.png")
        click_widget(driver, undo)
        wait_for(driver, "the closed paragraph", lambda a: not a["canvas"]["open_paragraph"]
                 and not a["canvas"]["pending_edit"])

        type_long_sentence()
        choose_tool(driver, "tool.select", "select")
        undo = answer("Undo", tool_kept=False)
        save_screenshot(driver, program, "e2e_paragraph_columns_tool_switch.png")
        click_widget(driver, undo)
        poll("the dropped paragraph", lambda: not labelled(driver, "Undo")
             and not active(driver)["canvas"]["pending_edit"])
        check(words_of(document) == expected, "the tool switch changed the saved file")

        choose_tool(driver, "edit.edit_text", "edit-text")
        type_long_sentence()
        driver.ok("ui.command", {"id": "file.save"})
        keep = answer("Keep")
        check(words_of(document) == expected, "the save did not wait for the answer")
        save_screenshot(driver, program, "e2e_paragraph_columns_save_question.png")
        click_widget(driver, keep)
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"]
             and not active(driver)["canvas"]["open_paragraph"])
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_paragraph_columns_kept.png")
    after = words_of(document)
    check("harbour books with the printed almanacs" in after,
          f"the kept sentence was not saved: {after!r}")
    check("Zebra" in after, f"the first edit was lost: {after!r}")
    # The subset has no "Z": it comes from an installed face, embedded.
    fonts = subprocess.run(["pdffonts", document], check=True, capture_output=True,
                           text=True).stdout.splitlines()[2:]
    check(all(line.split()[-5] == "yes" for line in fonts), f"a font is not embedded: {fonts}")


def main():
    return run_on_xvfb("paragraph_columns", ("Xvfb", "pdftotext", "pdffonts"), False, run)


if __name__ == "__main__":
    sys.exit(main())
