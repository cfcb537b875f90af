#!/usr/bin/env python3
"""Fixing a word in paragraphs of other producers with Edit text & images, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On copies of documents under
tests/data/producers/caret/: a pdfTeX two-column paper (word spaces drawn as TJ offsets), a
double-spaced pdfTeX page (lines two sizes apart), a plain 11 pt pdfTeX article on an A4 page,
a justified Russian page from LibreOffice, a browser-printed page (justified lines split by
links, beside a picture), a Ghostscript page with a highlight's transparency group painted over
its words and a scanned page with Tesseract's invisible text layer. On the first six a click just after a word of a middle line opens the paragraph, a word is typed there,
Enter commits and the saved file is read back with pdftotext: the word stands right after the
clicked one and nothing else changed. A second click while the paragraph is
open, earlier in the typed line or on a line above it, puts a second word right after the word
clicked there: the rows stand where the page's lines stand, and the lines the typing did not
touch are hit where the page draws them. On the scan a click on a word opens
its recognised text, not the page's picture, and a note by it says the text is recognised. Screenshots while open and after the commit are saved
in the build folder as e2e_paragraph_caret_*.png.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page, labelled)  # noqa: E402

FOLDER = os.path.join("tests", "data", "producers", "caret")
SCAN_NOTICE = ("This text is recognised from a scan: it lies invisible over the page's picture, "
               "and an edit draws it visibly.")

# Document, clicks (PDF points, y up: in the last letter of the word, 0.3 of the size above the
# baseline) and the words around each click before and after typing there: a word at the first
# click, which opens the paragraph, then another at the second: on the papers earlier in the
# typed line, on the double-spaced and the Russian page on the line above it.
CASES = [
    ("tex-two-column.pdf",
     [((211.65, 582.78), " Zebra", "generalized optimisation", "generalized Zebra optimisation"),
      ((106.0, 582.78), " brave", "load, which makes", "load, which brave makes")],
     "tex_paper"),
    ("tex-double-spaced.pdf",
     [((203.92, 634.27), " Zebra", "its banks were", "its banks Zebra were"),
      ((416.5, 661.4), " brave", "the river was", "the river brave was")],
     "double_spaced"),
    # An A4 page: the clicks sit far right on the line, where the page's scale on screen and the
    # glyph widths at 10.9 pt tell most.
    ("tex-a4-article.pdf",
     [((389.59, 652.97), " Zebra", "by vessel. Each", "by vessel. Zebra Each"),
      ((190.14, 652.97), " brave", "printed forms that", "printed forms brave that")],
     "tex_a4"),
    # Russian from LibreOffice: two bytes a letter, so a caret counted in letters lands early;
    # the typed words take letters the page's font has. The comma ends a justified word whose
    # gap LibreOffice widens before the space glyph.
    ("lo-cyrillic.pdf",
     [((348.75, 705.09), " мир", "жителей деревень,", "жителей мир деревень,"),
      ((253.3, 721.59), " дом", "разрушены, от", "разрушены, дом от")],
     "cyrillic"),
    # Ghostscript's page whose words "great storm" a transparency group highlights, painted over
    # the text: the click on the word under it opens the paragraph, not the group.
    ("gs-highlight-group.pdf",
     [((287.4, 676.1), " Zebra", "the great storm", "the great Zebra storm"),
      ((322.9, 689.7), " brave", "it left again.", "it left brave again.")],
     "highlight_group"),
    # A browser-printed page: justified lines split by links, beside a picture and its caption.
    ("../../paragraphs/chromium-picture-beside.pdf",
     [((296.0, 603.1), " Zebra", "the lower road", "the lower Zebra road"),
      ((313.9, 619.6), " brave", "becomes narrow and", "becomes narrow brave and")],
     "browser_picture"),
]


def words_of(path):
    return " ".join(subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())


def page_size(path):
    """The first page's width and height in points, from its media box."""
    out = subprocess.run(["pdfinfo", "-box", path], check=True, capture_output=True,
                         text=True).stdout
    x0, y0, x1, y1 = map(float, re.search(r"MediaBox:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)", out).groups())
    return (x1 - x0, y1 - y0)


def copy_of(name, work):
    document = os.path.join(work, os.path.basename(name))
    shutil.copyfile(os.path.join(FOLDER, name), document)
    os.chmod(document, 0o644)
    return document


def open_document(driver, document):
    driver.ok("ui.open", {"path": document})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    for name, clicks, shot in CASES:
        document = copy_of(name, work)
        before = words_of(document)
        for _, _, old, _ in clicks:
            check(old in before, f"{old!r} not in {name}: {before!r}")
        with running_program(program, temp, display) as (app, driver):
            page = open_document(driver, document)
            choose_tool(driver, "edit.edit_text", "edit-text")
            for n, ((x, y), typed, _, _) in enumerate(clicks):
                at = page_to_screen(page, x, y, page_size(document))
                driver.ok("ui.click", {"x": at[0], "y": at[1]})
                if n == 0:
                    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
                    save_screenshot(driver, program, f"e2e_paragraph_caret_{shot}_open.png")
                driver.ok("ui.type", {"text": typed})
            save_screenshot(driver, program, f"e2e_paragraph_caret_{shot}_typed.png")
            driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
            wait_for_commit(driver)
            poll("the redrawn page", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_paragraph_caret_{shot}_done.png")
            driver.ok("ui.command", {"id": "file.save"})
            poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        after = words_of(document)
        expected = before
        for _, _, old, new in clicks:
            expected = expected.replace(old, new, 1)
        check(after == expected, f"{name}: saved words differ:\n{after!r}\nexpected:\n{expected!r}")

    # A scan: the click opens the recognised text under it, not the page's picture.
    document = copy_of("tesseract-scan.pdf", work)
    with running_program(program, temp, display) as (app, driver):
        page = open_document(driver, document)
        choose_tool(driver, "edit.edit_text", "edit-text")
        # "successors" on the body's second line
        at = page_to_screen(page, 140.0, 611.0, page_size(document))
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open recognised text", lambda a: a["canvas"]["open_paragraph"])
        canvas = active(driver)["canvas"]
        check(not canvas["image_selection"], f"the picture was selected: {canvas['image_selection']}")
        poll("the scan notice", lambda: labelled(driver, SCAN_NOTICE, "Label"))
        save_screenshot(driver, program, "e2e_paragraph_caret_scan_open.png")


def main():
    return run_on_xvfb("paragraph_caret", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
