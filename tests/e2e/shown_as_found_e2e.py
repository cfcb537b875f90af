#!/usr/bin/env python3
"""The window shows what the user chose and what the page holds, under a private X server.

Run by CTest from the repository root: shown_as_found_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdftotext or the shared corpus is missing.
- Print: the range field takes typing only once "Pages" is chosen, and then the preview has the
  two typed pages, not the thirty of the document; a thumbnail's secondary click leaves
  "Selected pages (1)" chosen at the next opening.
- A justified paragraph opened with Edit text shows "Justify" chosen in the format bar and in the
  Tools panel, not "Align left".
Screenshots are saved in the build folder as e2e_shown_as_found_*.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, active, check, choose_tool, click_widget,  # noqa: E402
                            labelled, page_to_screen, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)

THIRTY_PAGES = os.path.join(CORPUS, "structure", "page-labels-and-outlines.pdf")
JUSTIFIED = os.path.join("tests", "data", "paragraphs", "groff-justified.pdf")


def one(driver, label, role=None):
    found = poll(f"the widget {label!r}", lambda: labelled(driver, label, role))
    return max(found, key=lambda w: w["rect"][1])


def picked(widget):
    """Whether a radio button or a button shows as chosen."""
    return widget.get("selected") or widget.get("toggled") == "true"


def chosen(driver, label):
    return any(picked(w) for w in labelled(driver, label))


def open_print(driver):
    driver.ok("ui.command", {"id": "print.dialog"})
    poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")


def close_dialog(driver):
    driver.ok("ui.key", {"key": "Escape"})
    poll("the dialog closed", lambda: not driver.state().get("dialog"))


def print_rule(driver, program):
    driver.ok("ui.open", {"path": os.path.abspath(THIRTY_PAGES)})
    poll("the document", lambda: any(d.get("active") and d["pages"] == 30
                                     for d in driver.state()["documents"]))
    open_print(driver)
    poll("the dialog on All", lambda: chosen(driver, "All"))
    # The range field takes typing only while Pages is chosen: a click on it under All chooses
    # Pages first and then lets the keyboard in, so typed pages are never lost under All. The
    # dialog sizes itself over its first frames, so a click may land where the field was: it is
    # clicked until it has the keyboard.
    def focused_range():
        click_widget(driver, one(driver, "Pages range"))
        time.sleep(0.1)
        return any(w.get("focused") for w in labelled(driver, "Pages range"))
    poll("the range field taking the keyboard", focused_range)
    check(chosen(driver, "Pages"), "the range field took the keyboard while Pages was not chosen")
    check(not chosen(driver, "All"), "All is still chosen beside Pages")
    driver.ok("ui.type", {"text": "2-3"})
    poll("a preview of the two typed pages", lambda: labelled(driver, "Sheet 1 of 2"))
    save_screenshot(driver, program, "e2e_shown_as_found_print_range.png")
    close_dialog(driver)

    # The thumbnail's secondary click makes page 2 the one its menu acts on.
    driver.ok("ui.set", {"key": "panel", "value": "pages"})
    thumbnail = poll("page 2's thumbnail", lambda: labelled(driver, "Page 2"))[0]["rect"]
    driver.ok("ui.click", {"x": (thumbnail[0] + thumbnail[2]) / 2,
                           "y": (thumbnail[1] + thumbnail[3]) / 2, "button": "right"})
    poll("the page menu", lambda: labelled(driver, "Delete pages"))
    driver.ok("ui.key", {"key": "Escape"})
    poll("the page menu closed", lambda: not labelled(driver, "Delete pages"))
    # The selection the click left is what the dialog opens on, over the typed range's choice.
    open_print(driver)
    offered = poll("Selected pages (1) offered", lambda: labelled(driver, "Selected pages (1)"))
    check(any(picked(w) for w in offered), "Selected pages (1) not chosen after a right-click")
    check(not chosen(driver, "Pages"), "the typed range's choice was kept over the selection")
    save_screenshot(driver, program, "e2e_shown_as_found_print_selection.png")
    close_dialog(driver)


def word_box(path, word):
    """The first box of `word` on page 1, in PDF points with y upwards."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"], check=True,
                         capture_output=True, text=True).stdout
    height = float(out.split('<page width="')[1].split('height="')[1].split('"')[0])
    for line in out.splitlines():
        if line.strip().startswith("<word") and line.strip().endswith(f">{word}</word>"):
            box = [float(line.split(f'{k}="')[1].split('"')[0])
                   for k in ("xMin", "yMin", "xMax", "yMax")]
            return box[0], height - box[3], box[2], height - box[1]
    raise AssertionError(f"{word} is not on page 1")


def alignment_rule(driver, program):
    driver.ok("ui.open", {"path": os.path.abspath(JUSTIFIED)})
    poll("the justified document", lambda: any(
        d.get("active") and d["name"] == "groff-justified.pdf" for d in driver.state()["documents"]))
    page = poll("the settled page", lambda: settled_page(driver))
    choose_tool(driver, "edit.edit_text", "edit-text")
    x0, y0, x1, y1 = word_box(JUSTIFIED, "committee")
    at = page_to_screen(page["rect"], (x0 + x1) / 2, (y0 + y1) / 2, (595.0, 842.0))
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    justify = poll("the Justify buttons", lambda: labelled(driver, "Justify", "Button"))
    settle(driver)
    save_screenshot(driver, program, "e2e_shown_as_found_justified.png")
    justify = labelled(driver, "Justify", "Button")
    check(justify and all(picked(w) for w in justify),
          f"Justify is not shown chosen: {justify}")
    check(not chosen(driver, "Align left"), "Align left is shown for a justified paragraph")
    driver.ok("ui.key", {"key": "Escape"})


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1400, "height": 900})
        print_rule(driver, program)
        alignment_rule(driver, program)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("shown_as_found", ("Xvfb", "pdftotext"), True, run))
