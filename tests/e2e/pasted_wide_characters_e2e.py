#!/usr/bin/env python3
"""Characters above U+FFFF pasted into a text box and copied out of it, under Xvfb.

Run by CTest from the repository root: pasted_wide_characters_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, pdftotext, qpdf or the shared corpus are missing. Another program owns the X clipboard
with "Smile 😃 ok"; Ctrl+V in a new text box on a copy of structure/linearized-xref-stream.pdf
puts it there whole (the toolkit keeps 16-bit characters), and Ctrl+A, Ctrl+C gives the other
program the same text back. The saved file is read back with qpdf --check and pdftotext.
Then " old 😀" pasted into the open paragraph of a copy of tests/data/paragraphs/libreoffice-emoji.pdf
is saved as pasted.
A screenshot is saved in the build folder as e2e_pasted_wide_characters.png.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_for_added_text, choose_tool, active, wait_for,  # noqa: E402
                            run_on_xvfb, CORPUS, check, poll, running_program, save_screenshot,
                            settled_page, page_to_screen, wait_for_commit)
from wide_characters_e2e import CLICK, FACE, copy_of_fixture, page_size, words_of  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "structure", "linearized-xref-stream.pdf")
CLIPBOARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x_clipboard.py")
EMOJI = "Smile \U0001F603 ok"


def box_holding(driver, text):
    return [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w.get("value") == text]


def clipboard_text(display):
    out = subprocess.run([sys.executable, CLIPBOARD, "get"], capture_output=True, timeout=20,
                         env=dict(os.environ, DISPLAY=display))
    return out.stdout.decode("utf-8", "replace")


def own_clipboard(display, text):
    owner = subprocess.Popen([sys.executable, CLIPBOARD, "set", text],
                             stdout=subprocess.PIPE, env=dict(os.environ, DISPLAY=display))
    check(owner.stdout.readline().strip() == b"owned", "the clipboard owner did not start")
    return owner


def paste_into_paragraph(program, temp, display):
    document = copy_of_fixture(temp, "emoji.pdf")
    before = words_of(document)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        at = page_to_screen(page, CLICK[0], CLICK[1], page_size(document))
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        owner = own_clipboard(display, f" old {FACE}")
        try:
            driver.ok("ui.key", {"key": "V", "modifiers": ["ctrl"]})
            time.sleep(0.5)
        finally:
            owner.kill()
            owner.wait()
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    after = words_of(document)
    expected = before.replace("keeper drew", f"keeper old {FACE} drew", 1)
    check(after == expected, f"saved words differ:\n{after!r}\nexpected:\n{expected!r}")


def run(program, temp, display):
    if shutil.which("qpdf") is None:
        print("qpdf not installed")
        sys.exit(77)
    copy = os.path.join(temp, "pasted.pdf")
    shutil.copyfile(DOCUMENT, copy)
    os.chmod(copy, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        at = open_for_added_text(driver, copy, 0.2)
        driver.ok("ui.click", at(0.3))
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])

        owner = own_clipboard(display, EMOJI)
        try:
            driver.ok("ui.key", {"key": "V", "modifiers": ["ctrl"]})
            poll("the pasted text kept in the box", lambda: box_holding(driver, EMOJI))
        finally:
            owner.kill()
            owner.wait()
        save_screenshot(driver, program, "e2e_pasted_wide_characters.png")

        driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
        driver.ok("ui.key", {"key": "C", "modifiers": ["ctrl"]})
        poll("the copied text on the clipboard", lambda: clipboard_text(display) == EMOJI)

        driver.ok("ui.click", at(0.75))
        wait_for(driver, "the box added", lambda a: a["canvas"]["selected_item"] == 0)
        driver.ok("ui.set", {"key": "quick", "value": "select"})
        wait_for(driver, "the empty box left", lambda a: not a["canvas"]["text_box_open"])
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    checked = subprocess.run(["qpdf", "--check", copy], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    words = " ".join(subprocess.run(["pdftotext", copy, "-"], capture_output=True,
                                    text=True).stdout.split())
    check(EMOJI in words, f"pdftotext does not read {EMOJI!r} in the saved file: {words!r}")
    paste_into_paragraph(program, temp, display)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("pasted_wide_characters", ("Xvfb", "pdftotext"), True, run))
