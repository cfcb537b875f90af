#!/usr/bin/env python3
"""A word typed in a justified middle line: the open preview sets the retyped line as the commit.

Skips (exit 77) when Xvfb or pdftotext is missing. On copies of a browser page that places each
glyph by a move of its own and of a TeX page in Times: a click at the end of a word of a middle
line with Edit text & images, a word typed after it, a screenshot at once (the rows then follow
the commit's plan), one when the commit on a copy is drawn, and one after Enter; the file is
saved and pdftotext reads the typed word after the word clicked. The screenshots are saved in
the build folder as e2e_planned_rows_<name>_{planned,laid,done}.png, to be compared by eye.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check,
                            poll, running_program, save_screenshot, settled_page,
                            click_until_open_paragraph)  # noqa: E402

# Document, page size, the click (PDF points, y up: on the clicked word's last letter), the
# typed text, what the saved text then reads, and the screenshots' name.
CASES = [
    ("tests/data/paragraphs/skia-word-gaps.pdf", (612.0, 792.0), (145.3, 658.7), " rising",
     "the tide rising is high", "skia"),
    ("tests/data/paragraphs/tex-times-survey.pdf", (595.276, 841.89), (169.9, 666.0), " mean",
     "measured mean the", "tex"),
]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    for path, size, (x, y), typed, reads, shot in CASES:
        document = os.path.join(work, os.path.basename(path))
        shutil.copyfile(path, document)
        os.chmod(document, 0o644)
        with running_program(program, temp, display) as (app, driver):
            driver.ok("ui.open", {"path": document})
            wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
            poll("the settled page", lambda: settled_page(driver))
            page = active(driver)["pages_on_screen"][0]["rect"]
            choose_tool(driver, "edit.edit_text", "edit-text")
            click_until_open_paragraph(driver, page_to_screen(page, x, y, size),
                                       "the open paragraph")
            driver.ok("ui.type", {"text": typed})
            save_screenshot(driver, program, f"e2e_planned_rows_{shot}_planned.png")
            wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
            poll("the typed preview", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_planned_rows_{shot}_laid.png")
            driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
            wait_for_commit(driver)
            poll("the redrawn page", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_planned_rows_{shot}_done.png")
            driver.ok("ui.command", {"id": "file.save"})
            poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        text = subprocess.run(["pdftotext", document, "-"], check=True, capture_output=True,
                              text=True).stdout
        check(reads in " ".join(text.split()), text)


def main():
    return run_on_xvfb("planned_rows", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
