#!/usr/bin/env python3
"""Text boxes in any script, with the installed fonts on, under a private X server.

Run by CTest from the repository root: text_box_any_script_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf, poppler-utils, mutool, Debian's Noto Thai face or the shared corpus are missing.
On a copy of structure/linearized-xref-stream.pdf, with the Add text tool in Helvetica:
- "Smile 😃 ok" is typed: the box holds the emoji itself, not U+FFFD;
- U+20054, which no installed font draws, is warned of at once by its own code, then erased;
- a Hebrew box and an Arabic box (drawn by the built-in faces) are added;
- a Thai box is typed: the open box draws it with an installed Thai face, no missing-glyph sign.
The saved file is read back with qpdf --check, pdftotext and mutool draw -F txt: every text as
typed, the right-to-left ones in logical order. Screenshots are saved in the build folder as
e2e_text_box_any_script_*.png.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_for_added_text, wait_for, run_on_xvfb, CORPUS, check,  # noqa: E402
                            poll, running_program, save_screenshot, settled_page, labelled)

DOCUMENT = os.path.join(CORPUS, "structure", "linearized-xref-stream.pdf")
THAI_FACE = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"
EMOJI = "Smile \U0001F603 ok"
UNDRAWN = "\U00020054"
# The interface draws characters of 16 bits: the warning names this one by its code alone.
WARNING = "The PDF text fonts can't draw U+20054. Choose supported text."
HEBREW = "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"
ARABIC = "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645"
THAI = "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A"


def box_holding(driver, text):
    return [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w.get("value") == text]


def read_back(command):
    """The saved file's text as the reader extracts it, bidi controls dropped."""
    out = subprocess.run(command, capture_output=True, text=True).stdout
    for control in ("\u202A", "\u202B", "\u202C"):
        out = out.replace(control, "")
    return " ".join(out.split())


def run(program, temp, display):
    if not os.path.exists(THAI_FACE) or shutil.which("qpdf") is None:
        print("Debian's Noto Thai face or qpdf not installed")
        sys.exit(77)
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copy = os.path.join(work, "scripts.pdf")
    shutil.copyfile(DOCUMENT, copy)
    os.chmod(copy, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        at = open_for_added_text(driver, copy, 0.2)

        def new_box(index, fraction):
            driver.ok("ui.click", at(fraction))
            if index > 0:
                wait_for(driver, f"box {index} added",
                         lambda a: a["canvas"]["selected_item"] == index - 1)
            wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])

        new_box(0, 0.3)
        driver.ok("ui.type", {"text": EMOJI})
        poll("the emoji kept in the box", lambda: box_holding(driver, EMOJI))

        new_box(1, 0.4)
        driver.ok("ui.type", {"text": UNDRAWN})
        poll("the warning naming U+20054", lambda: labelled(driver, WARNING))
        save_screenshot(driver, program, "e2e_text_box_any_script_warning.png")
        driver.ok("ui.key", {"key": "Backspace"})
        poll("the warning gone", lambda: not labelled(driver, WARNING))
        driver.ok("ui.type", {"text": HEBREW})
        poll("the Hebrew box", lambda: box_holding(driver, HEBREW))
        # The open box draws it in display order, as the page will.
        time.sleep(0.3)
        save_screenshot(driver, program, "e2e_text_box_any_script_hebrew_open.png")

        new_box(2, 0.5)
        driver.ok("ui.type", {"text": ARABIC})
        poll("the Arabic box", lambda: box_holding(driver, ARABIC))
        time.sleep(0.3)
        save_screenshot(driver, program, "e2e_text_box_any_script_arabic_open.png")

        new_box(3, 0.6)
        driver.ok("ui.type", {"text": THAI})
        poll("the Thai box", lambda: box_holding(driver, THAI))
        poll("the installed faces in the atlas",
             lambda: driver.state()["interface_fallbacks"] == "installed")
        time.sleep(0.5)
        save_screenshot(driver, program, "e2e_text_box_any_script_thai.png")
        check(not driver.state()["missing_glyph_drawn"],
              "the open Thai box draws a missing-glyph sign")

        driver.ok("ui.click", at(0.75))
        wait_for(driver, "the Thai box added", lambda a: a["canvas"]["selected_item"] == 3)
        driver.ok("ui.set", {"key": "quick", "value": "select"})
        wait_for(driver, "the empty box left", lambda a: not a["canvas"]["text_box_open"])
        poll("the redrawn page", lambda: settled_page(driver))
        time.sleep(0.3)
        save_screenshot(driver, program, "e2e_text_box_any_script_page.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    checked = subprocess.run(["qpdf", "--check", copy], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    for name, command in (("pdftotext", ["pdftotext", copy, "-"]),
                          ("mutool", ["mutool", "draw", "-q", "-F", "txt", "-o", "-", copy])):
        words = read_back(command)
        for text in (EMOJI, HEBREW, ARABIC, THAI):
            check(text in words, f"{name} does not read {text!r} in the saved file: {words!r}")
        check("\uFFFD" not in words, f"{name} reads U+FFFD in the saved file")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("text_box_any_script", ("Xvfb", "pdftotext", "mutool"), True, run))
