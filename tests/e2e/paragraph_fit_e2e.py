#!/usr/bin/env python3
"""A paragraph that a typed word would lengthen by a line, kept to its lines by a word broken at
a line's end, under Xvfb.

Run by CTest from the repository root: paragraph_fit_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdftotext, qpdf or the hyphenation or spelling dictionary of English is missing. On a
copy of the pdfTeX page whose justified paragraph flows beside a wrapfig figure, its last line
full and the next paragraph right under it: " notably" typed after "was" on its tenth row. Set
whole, the words need a line more, drawn over "The building" below, and the window asks about
it; with "sec-" / "ond" broken at a line's end they keep to the paragraph's lines, so the commit
asks nothing. The committed page is saved in the build folder as e2e_paragraph_fit_done.png; the
saved file passes qpdf --check, pdftotext reads the typed words, and "The building" stands where
it stood.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_paragraph_at_full_size, active, check, labelled,  # noqa: E402
                            paragraph_committed, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for_commit)

HERE = os.path.dirname(os.path.abspath(__file__))
DOCUMENT = os.path.join(HERE, "..", "data", "paragraphs", "pdftex-wrapfig.pdf")
SIZE = (419.528, 595.276)
CLICK = (191.5, 181.2)  # in the last letter of "was" on the tenth row (y down)
TYPED = " notably"


def word_top(path, word, after):
    """The top (y down) of the first `word` pdftotext -bbox reads below `after`, else None."""
    boxes = subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", "-bbox", path, "-"],
                           check=True, capture_output=True, text=True).stdout
    for y, text in re.findall(r'yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)<', boxes):
        if text == word and float(y) > after:
            return float(y)
    return None


def run(program, temp, display):
    document = os.path.join(temp, "fit.pdf")
    shutil.copyfile(DOCUMENT, document)
    os.chmod(document, 0o644)
    building = word_top(document, "building", 190)
    with running_program(program, temp, display) as (app, driver):
        open_paragraph_at_full_size(driver, document, CLICK, SIZE,
                                    "the paragraph beside the figure")
        driver.ok("ui.type", {"text": TYPED})
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})

        def outcome():
            if labelled(driver, "Keep"):
                return "asked"
            state = active(driver)
            return "committed" if state and state.get("canvas") and paragraph_committed(state) \
                else None
        came = poll("the commit or its question", outcome)
        if came == "asked":
            save_screenshot(driver, program, "e2e_paragraph_fit_done.png")
        check(came == "committed", "the commit asked about a longer paragraph")
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_paragraph_fit_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    wrong = []
    if subprocess.run(["qpdf", "--check", document], capture_output=True).returncode != 0:
        wrong.append("qpdf --check fails on the saved file")
    shown = " ".join(subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", document, "-"],
                                    check=True, capture_output=True, text=True).stdout.split())
    if "was notably rebuilt" not in shown:
        wrong.append("'was notably rebuilt' is not in the saved page")
    moved = word_top(document, "building", 190)
    if building is None or moved is None or abs(moved - building) > 0.5:
        wrong.append(f"'The building' stands at {moved}, not {building}")
    check(not wrong, "\n".join(wrong))


DICTIONARIES = ("/usr/share/hyphen/hyph_en_US.dic", "/usr/share/hunspell/en_US.dic")

if __name__ == "__main__":
    absent = [path for path in DICTIONARIES if not os.path.exists(path)]
    if absent:
        print(f"{absent[0]} is not installed: skipped")
        sys.exit(77)
    sys.exit(run_on_xvfb("paragraph_fit", ("Xvfb", "pdftotext", "qpdf"), False, run))
