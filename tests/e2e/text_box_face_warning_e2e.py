#!/usr/bin/env python3
"""A Thai text box warns at once of a character the built-in Thai face lacks, under a private X
server.

Run by CTest from the repository root: text_box_face_warning_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf, poppler-utils, Debian's Noto Thai face or the shared corpus are missing. On a
copy of structure/linearized-xref-stream.pdf: opens a text box and types a Thai word (no
warning), then U+0E3B, which the face has no glyph for (the warning names it while the box is
still being typed), removes it again (the warning goes), finishes the box, saves, and reads the
file back with qpdf --check and pdftotext (the Thai word). Screenshots are saved in the build
folder as e2e_text_box_face_warning_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_for_added_text, settle, active, wait_for,  # noqa: E402
                            run_on_xvfb, CORPUS, check, poll, running_program, save_screenshot,
                            settled_page, labelled)

DOCUMENT = os.path.join(CORPUS, "structure", "linearized-xref-stream.pdf")
THAI_FACE = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"
THAI = "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35"
MISSING = "\u0e3b"
WARNING = "The PDF text fonts can't draw \u201c\u0e3b\u201d (U+0E3B). Choose supported text."


def warnings(driver):
    return [w for w in driver.ok("ui.inspect", {"query": "can't draw"})["widgets"]]


def run(program, temp, display):
    if not os.path.exists(THAI_FACE) or shutil.which("qpdf") is None:
        print("Debian's Noto Thai face or qpdf not installed")
        sys.exit(77)
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copy = os.path.join(work, "thai.pdf")
    shutil.copyfile(DOCUMENT, copy)
    os.chmod(copy, 0o644)
    with running_program(program, temp, display) as (app, driver):
        at = open_for_added_text(driver, copy, 0.25)
        driver.ok("ui.click", at(0.4))
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
        driver.ok("ui.type", {"text": THAI})
        settle(driver)
        check(not warnings(driver), "a Thai word the face draws is warned of")

        driver.ok("ui.type", {"text": MISSING})
        poll("the warning of the character the face lacks", lambda: labelled(driver, WARNING))
        check(active(driver)["canvas"]["text_box_open"], "the box closed")
        save_screenshot(driver, program, "e2e_text_box_face_warning_typing.png")

        driver.ok("ui.key", {"key": "Backspace"})
        poll("the warning gone", lambda: not warnings(driver))
        save_screenshot(driver, program, "e2e_text_box_face_warning_mended.png")

        driver.ok("ui.click", at(0.7))
        wait_for(driver, "the box added", lambda a: a["canvas"]["selected_item"] == 0)
        driver.ok("ui.set", {"key": "quick", "value": "select"})
        wait_for(driver, "the empty box left", lambda a: not a["canvas"]["text_box_open"])
        poll("the redrawn page", lambda: settled_page(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_text_box_face_warning_page.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    checked = subprocess.run(["qpdf", "--check", copy], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    words = subprocess.run(["pdftotext", copy, "-"], capture_output=True, text=True).stdout
    check(THAI in words, f"the Thai word is not in the saved file: {words}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("text_box_face_warning", ("Xvfb", "pdftotext"), True, run))
