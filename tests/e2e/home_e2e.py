#!/usr/bin/env python3
"""Home, the mode tabs and the tools panel, end to end.

Run by CTest from the repository root: home_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or the
shared corpus is missing. Home greets with the recommended tools; three folders are pinned
through the scripted picker: one with a PDF lists it, an empty one says so, and one removed
after pinning says it isn't available; each Unpin is named for its folder. A file opened and
closed is listed under Recent and opens again from there, and the heading's Clear Recent Files
empties the list. The mode tabs bring the tools panel to their groups and All tools back to the
list of every group; a recommended tile opens its group. Document Properties and Print show
their tab rows as tabs with one selected. Screenshots are saved in the build folder as
e2e_home_*.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, run_on_xvfb, CORPUS, check, poll, running_program, save_screenshot,
                            labelled, click_widget)  # noqa: E402

SAMPLE = os.path.join(CORPUS, "structure", "minimal.pdf")
EMPTY_NOTE = "No PDFs in this folder yet"
RECENT_HINT = "Files you open in Quib Pro appear here. Drop a PDF anywhere to open it."
MISSING_NOTE = ("This folder isn't available right now. It may have moved, or its drive or "
                "cloud sync is offline.")


def click_label(driver, text, role=None):
    widget = poll(f"the widget {text!r}", lambda: labelled(driver, text, role))
    click_widget(driver, widget[0])


def left_panel(driver):
    return driver.state()["left_panel"]


def pinned_folders(driver, program, folders):
    for folder in folders:
        click_label(driver, "Pin a folder…", "Button")
        poll(f"{folder} pinned", lambda: labelled(driver, os.path.basename(folder)))
    poll("the PDF of the first folder", lambda: labelled(driver, "scan.pdf", "Button"))
    poll("the empty folder's note", lambda: labelled(driver, EMPTY_NOTE))
    # Each folder's Unpin is named for its folder, so the buttons can be told apart.
    for folder in folders:
        name = "Unpin " + os.path.basename(folder)
        check(labelled(driver, name, "Button"), f"no button {name!r}")
    shutil.rmtree(folders[2])
    # The folders are looked at again every five seconds.
    poll("the removed folder's note", lambda: labelled(driver, MISSING_NOTE), 20)
    check(len(labelled(driver, EMPTY_NOTE)) == 1, "the empty folder's note is still there")
    settle(driver)
    save_screenshot(driver, program, "e2e_home_folders.png")


def recent_file(driver, program, path):
    driver.ok("ui.open", {"path": path})
    poll("the opened document", lambda: not driver.state()["home"])
    driver.ok("ui.command", {"id": "file.close"})
    poll("Home again", lambda: driver.state()["home"])
    row = poll("the recent file's row", lambda: labelled(driver, "minimal.pdf", "Button"))
    settle(driver)
    save_screenshot(driver, program, "e2e_home_recent.png")
    click_widget(driver, row[0])
    poll("the recent file open again", lambda: not driver.state()["home"])
    driver.ok("ui.command", {"id": "file.close"})
    poll("Home once more", lambda: driver.state()["home"])
    # The heading's "Clear" is named for what it clears; it empties the list at once.
    click_label(driver, "Clear Recent Files", "Button")
    poll("the hint of an empty Recent section", lambda: labelled(driver, RECENT_HINT))
    check(not labelled(driver, "Clear Recent Files", "Button"), "no Clear button on an empty list")


def tool_groups(driver, program):
    click_label(driver, "Edit", "Tab")
    poll("the Edit group", lambda: "edit" in str(left_panel(driver)))
    poll("the Edit group's page", lambda: labelled(driver, "Edit a PDF"))
    click_label(driver, "E-Sign", "Tab")
    poll("the Fill & Sign group", lambda: "fill_sign" in str(left_panel(driver)))
    click_label(driver, "All tools", "Tab")
    poll("the list of all tool groups", lambda: labelled(driver, "Compress a PDF", "Button"))
    check(not labelled(driver, "Use print production", "Button"), "the list starts collapsed")
    click_label(driver, "View more", "Button")
    poll("the whole list", lambda: labelled(driver, "Use print production", "Button"))
    settle(driver)
    save_screenshot(driver, program, "e2e_home_all_tools.png")
    click_label(driver, "Add comments", "Button")
    poll("the comment group", lambda: "comment" in str(left_panel(driver)))
    settle(driver)
    save_screenshot(driver, program, "e2e_home_tool_group.png")


def selected_tab(driver, name):
    found = labelled(driver, name, "Button")
    return found and found[0].get("selected")


def themed_tabs(driver, program, path):
    """The tab rows of Document Properties and Print: tabs that know which one is selected."""
    driver.ok("ui.open", {"path": path})
    poll("the opened document", lambda: not driver.state()["home"])
    driver.ok("ui.command", {"id": "file.properties"})
    poll("Description selected", lambda: selected_tab(driver, "Description"))
    click_label(driver, "Fonts", "Button")
    poll("Fonts selected", lambda: selected_tab(driver, "Fonts"))
    check(not selected_tab(driver, "Description"), "one selected tab at a time")
    settle(driver)
    save_screenshot(driver, program, "e2e_home_properties_tabs.png")
    driver.ok("ui.key", {"key": "Escape"})
    poll("Document Properties closed", lambda: driver.state()["dialog"] is None)
    driver.ok("ui.command", {"id": "print.dialog"})
    poll("the Size mode", lambda: selected_tab(driver, "Size"))
    poll("the print section headings", lambda: labelled(driver, "PAGES TO PRINT"))
    click_label(driver, "Poster", "Button")
    poll("the Poster mode", lambda: selected_tab(driver, "Poster"))
    settle(driver)
    save_screenshot(driver, program, "e2e_home_print_tabs.png")
    driver.ok("ui.key", {"key": "Escape"})
    poll("Print closed", lambda: driver.state()["dialog"] is None)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    with_pdf, empty, going = (os.path.join(work, name) for name in ("Scans", "Empty", "Going"))
    for folder in (with_pdf, empty, going):
        os.makedirs(folder)
    shutil.copyfile(SAMPLE, os.path.join(with_pdf, "scan.pdf"))
    opened = os.path.join(work, "minimal.pdf")
    shutil.copyfile(SAMPLE, opened)
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write("\n".join((with_pdf, empty, going)) + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        poll("the greeting", lambda: labelled(driver, "Welcome to Quib Pro"))
        for title in ("Organize pages", "Add comments", "Prepare a form", "Edit a PDF",
                      "Protect a PDF", "Open file"):
            check(labelled(driver, title, "Button"), f"no tile {title!r}")
        check(labelled(driver, RECENT_HINT), "the empty Recent section's hint")
        settle(driver)
        save_screenshot(driver, program, "e2e_home_start.png")
        pinned_folders(driver, program, [with_pdf, empty, going])
        recent_file(driver, program, opened)
        tool_groups(driver, program)
        themed_tabs(driver, program, opened)
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("home", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
