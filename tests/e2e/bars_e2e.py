#!/usr/bin/env python3
"""The page view's bars under a private X server: the find bar, the file-changed bar, the organise
header and two files side by side after Compare files.

Run by CTest from the repository root: bars_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or the
shared corpus is missing. Screenshots are saved in the build folder as e2e_bars_*.png.
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, closes_outside_side_panel, active, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page, labelled, click_widget)  # noqa: E402

LABELLED = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
TEXT = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")


def wait_for(driver, what, probe):
    def probed():
        state = active(driver)
        return state if state and probe(state) else None
    return poll(what, probed)


def key(driver, name, *modifiers):
    params = {"key": name}
    if modifiers:
        params["modifiers"] = list(modifiers)
    driver.ok("ui.key", params)


def find_bar(driver, program):
    key(driver, "F", "ctrl")
    wait_for(driver, "the find bar", lambda a: a["find_open"])
    driver.ok("ui.type", {"text": "Original"})
    poll("all eleven hits", lambda: labelled(driver, "1 of 11"))
    key(driver, "Enter")
    poll("the next hit by Enter", lambda: labelled(driver, "2 of 11"))
    key(driver, "G", "ctrl")
    poll("the next hit by Ctrl+G", lambda: labelled(driver, "3 of 11"))
    key(driver, "Enter", "shift")
    poll("the previous hit by Shift+Enter", lambda: labelled(driver, "2 of 11"))
    wait_for(driver, "the second hit's page", lambda a: a["page"] == 2)
    options = poll("the options button", lambda: labelled(driver, "Find options"))
    click_widget(driver, options[0])
    case = poll("the options menu", lambda: labelled(driver, "Case-sensitive"))
    click_widget(driver, case[0])
    poll("the same hits, case kept", lambda: labelled(driver, "1 of 11") or labelled(driver, "2 of 11"))
    save_screenshot(driver, program, "e2e_bars_find.png")
    # The button closes its open menu, by the pointer and by the driver's click on it alike.
    click_widget(driver, options[0])
    poll("the options menu closed by the pointer", lambda: not labelled(driver, "Case-sensitive"))
    driver.ok("ui.click", {"label": "Find options"})
    poll("the options menu again", lambda: labelled(driver, "Case-sensitive"))
    driver.ok("ui.click", {"label": "Find options"})
    poll("the options menu closed by the driver", lambda: not labelled(driver, "Case-sensitive"))
    key(driver, "Escape")
    key(driver, "Escape")
    wait_for(driver, "the find bar closed", lambda a: not a["find_open"])


def organize_header(driver, program):
    driver.ok("ui.set", {"key": "organize", "value": "on"})
    wait_for(driver, "the organise grid", lambda a: a["organize"])
    page = active(driver)["page"]
    poll("the status text", lambda: labelled(driver, f"Page {page} of 11"))
    save = poll("Save pages", lambda: labelled(driver, "Save pages"))
    check(not save[0].get("enabled", True), f"Save pages without changes: {save[0]}")
    larger = poll("Larger pages", lambda: labelled(driver, "Larger pages"))
    click_widget(driver, larger[0])
    wait_for(driver, "the larger thumbnails", lambda a: abs(a["grid_zoom"] - 1.25) < 0.01)
    poll("the percentage", lambda: labelled(driver, "Reset page size"))
    settle(driver, 0.5)
    save_screenshot(driver, program, "e2e_bars_organize.png")
    # The header's Close lies below the window's own Close button in the title row.
    close = labelled(driver, "Back to the document") or closes_outside_side_panel(driver)
    click_widget(driver, max(close, key=lambda w: w["rect"][1]))
    wait_for(driver, "the page view again", lambda a: not a["organize"])


def file_changed(driver, program, copy):
    driver.ok("ui.command", {"id": "page.rotate"})
    poll("the unsaved change", lambda: any(d["dirty"] for d in driver.state()["documents"]))
    time.sleep(1.1)  # a new modification time, whatever the file system's resolution
    with open(copy, "ab") as f:
        f.write(b"\n% changed by another program\n")
    reload = poll("the file-changed bar", lambda: labelled(driver, "Reload"))
    check(reload, "no Reload button")
    settle(driver)
    save_screenshot(driver, program, "e2e_bars_file_changed.png")
    dismiss = labelled(driver, "Dismiss")
    click_widget(driver, dismiss[0])
    poll("the bar gone", lambda: not labelled(driver, "Reload"))
    check(any(d["dirty"] for d in driver.state()["documents"]), "Dismiss dropped the change")


def compare_side_by_side(driver, program, old, new):
    driver.ok("ui.open", {"path": new})
    poll("two documents", lambda: len(driver.state()["documents"]) == 2)
    driver.ok("ui.command", {"id": "doc.compare"})
    button = poll("the Compare button",
                  lambda: [w for w in labelled(driver, "Compare", "button") if w.get("enabled", True)])
    click_widget(driver, button[0])
    old_name = os.path.basename(old)
    new_name = os.path.basename(new)
    poll("the old file's header", lambda: labelled(driver, f"Old file: {old_name}"))
    poll("the new file's header", lambda: labelled(driver, f"New file: {new_name}"))
    time.sleep(1.5)
    save_screenshot(driver, program, "e2e_bars_compare.png")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copy = os.path.join(work, "labelled.pdf")
    shutil.copyfile(LABELLED, copy)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": copy})
        wait_for(driver, "the pages on screen", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))

        find_bar(driver, program)
        organize_header(driver, program)
        file_changed(driver, program, copy)
        compare_side_by_side(driver, program, copy, os.path.abspath(TEXT))
        # The rotated page stays unsaved on purpose: the program is stopped, not asked to quit.


if __name__ == "__main__":
    sys.exit(run_on_xvfb("bars", ("Xvfb",), True, run))
