#!/usr/bin/env python3
"""Bars and panel menus under a private X server: the bookmarks panel's options menu, the camera
tool's page enhancement bar and a text box added on the page.

Run by CTest from the repository root: bars2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. On a copy of structure/linearized-xref-stream.pdf (tagged, with a
bookmark that leads to no page): opens the bookmarks panel's options menu and chooses from it,
opens the camera bar and leaves it, and adds a text box styled from the Format text fields
(checked in the saved file with pdffonts and pdftotext). Then on structure/outlines-with-actions.pdf
(five levels, some stored closed): unfolds and folds the bookmark tree from the options menu and
its chevrons, and goes to a bookmark's page. Screenshots are saved in the build folder as
e2e_bars2_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, choose_tool, active, active_document, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page, labelled,
                            click_widget)  # noqa: E402

TAGGED = os.path.join(CORPUS, "structure", "linearized-xref-stream.pdf")
NESTED = os.path.join(CORPUS, "structure", "outlines-with-actions.pdf")


def bookmark_menu(driver, program):
    driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
    options = poll("the bookmark options button", lambda: labelled(driver, "Bookmark options"))
    click_widget(driver, options[0])
    item = poll("the options menu", lambda: labelled(driver, "New bookmarks from structure"))
    # The file's one bookmark leads to no page, yet it is listed and can be unfolded.
    check(labelled(driver, "Collapse all bookmarks"), "no expand items beside a listed bookmark")
    settle(driver)
    save_screenshot(driver, program, "e2e_bars2_bookmark_menu.png")
    # A popup near the window's edge is placed again once its size is known: click where it is now.
    item = labelled(driver, "New bookmarks from structure")
    click_widget(driver, item[0])
    poll("the menu closed", lambda: not labelled(driver, "New bookmarks from structure"))
    # The request reached the command: its outcome (made or refused) is in the status line.
    poll("the command's answer", lambda: driver.state().get("notice"))


def camera_bar(driver, program):
    driver.ok("ui.set", {"key": "quick", "value": "enhance-camera"})
    # The tool frames the shown page at once, so the page can be enhanced straight away.
    enhance = poll("the camera bar with its page framed",
                   lambda: [w for w in labelled(driver, "Enhance page") if w.get("enabled", True)])
    settle(driver)
    save_screenshot(driver, program, "e2e_bars2_camera.png")
    # The bar floats at the top of the page view, so its Cancel lies in the view's top band.
    view = driver.state()["active"]["viewport"]
    cancel = [w for w in labelled(driver, "Cancel")
              if view[0] <= w["rect"][0] and view[1] <= w["rect"][1] < view[1] + 80]
    check(cancel, "no Cancel beside Enhance page")
    click_widget(driver, cancel[0])
    poll("the camera tool left", lambda: driver.state().get("quick_tool") != "enhance-camera")
    poll("the bar gone", lambda: not labelled(driver, "Enhance page"))


def choose_from(driver, combo, entry):
    box = poll(f"the {combo} drop-down", lambda: labelled(driver, combo))[0]
    click_widget(driver, box)
    # The entry in the list that opened under the drop-down, not a widget elsewhere of that name.
    listed = poll(f"{entry} in {combo}",
                  lambda: [w for w in labelled(driver, entry) if w["rect"][1] >= box["rect"][3] - 1
                           and abs(w["rect"][0] - box["rect"][0]) < 40])
    click_widget(driver, listed[0])
    poll(f"{entry} shown in {combo}",
         lambda: any(w.get("value") == entry for w in labelled(driver, combo)))


def text_box(driver, program, path):
    page = active(driver)["pages_on_screen"][0]["rect"]
    # The page's middle is blank: its text is in the top lines and the footer.
    at = [page[0] + (page[2] - page[0]) * 0.3, page[1] + (page[3] - page[1]) * 0.5]
    choose_tool(driver, "edit.text", "add-text")
    # The format fields are the edit group's options in the tools panel.
    driver.ok("ui.set", {"key": "tool", "value": "edit"})
    poll("the Format text section", lambda: labelled(driver, "Format text"))
    # Before the first box the panel says how the tool works.
    hint = ("Click on the page to add text; each click starts a new box, and \u2713 finishes. "
            "Drag items to move them, drag a corner to resize, double-click text to edit it.")
    poll("the add-text hint", lambda: labelled(driver, hint))
    save_screenshot(driver, program, "e2e_bars2_add_text_hint.png")
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
    driver.ok("ui.type", {"text": "  Bar text   "})
    # The open box takes the look chosen while it is typed, and stays open meanwhile.
    click_widget(driver, poll("the bold toggle", lambda: labelled(driver, "B"))[0])
    choose_from(driver, "Font", "Times")
    # An entry within the drop-down's first screenful: the ones below it are scrolled away.
    choose_from(driver, "Font size", "16 pt")
    check(active(driver)["canvas"]["text_box_open"], "the box closed when its look was chosen")
    settle(driver)
    save_screenshot(driver, program, "e2e_bars2_text_box_typing.png")
    driver.ok("ui.click", {"x": at[0], "y": page[1] + (page[3] - page[1]) * 0.7})
    wait_for(driver, "the added text box", lambda a: a["canvas"]["last_edit"] == "Add text")
    # The new box stays selected: it is the page's first added item.
    wait_for(driver, "the added box selected", lambda a: a["canvas"]["selected_item"] == 0)
    poll("the redrawn page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_bars2_text_box.png")
    # The selected box is restyled from the same fields, as one more edit. The click that
    # finished the box opened a new one; the select tool leaves it and keeps the selection.
    driver.ok("ui.set", {"key": "quick", "value": "select"})
    wait_for(driver, "the new box left", lambda a: not a["canvas"]["text_box_open"])
    wait_for(driver, "the added box still selected", lambda a: a["canvas"]["selected_item"] == 0)
    click_widget(driver, poll("the italic toggle", lambda: labelled(driver, "I"))[0])
    wait_for(driver, "the restyled box", lambda a: a["canvas"]["last_edit"] == "Edit content")
    poll("the redrawn page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_bars2_text_box_restyled.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    fonts = subprocess.run(["pdffonts", path], capture_output=True, text=True).stdout
    check("Times-BoldItalic" in fonts, f"the box's face is not in the saved file: {fonts}")
    words = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
    check("Bar text" in words, "the box's text is not in the saved file")


def rows(driver, prefix):
    """The bookmark rows shown whose title starts with `prefix`."""
    found = driver.ok("ui.inspect", {"query": prefix, "role": "ListItem"})["widgets"]
    return [w for w in found if w.get("label", "").startswith(prefix)]


def choose_bookmark_option(driver, label):
    options = poll("the bookmark options button", lambda: labelled(driver, "Bookmark options"))
    click_widget(driver, options[0])
    poll(label, lambda: labelled(driver, label))
    settle(driver)  # the popup settles where its size fits
    click_widget(driver, labelled(driver, label)[0])
    poll("the menu closed", lambda: not labelled(driver, label))


def bookmark_tree(driver, program, path):
    driver.ok("ui.open", {"path": path})
    poll("the nested file shown", lambda: active_document(driver.state(), "nested.pdf"))
    wait_for(driver, "its pages on screen", lambda a: a["pages_on_screen"])
    driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
    # As stored: the top level open, "Mern 1.1" closed, "Squash 1.2" open.
    poll("the top-level rows", lambda: rows(driver, "Potato 1") and rows(driver, "Mern 1.1"))
    check(rows(driver, "Gabeebeebee"), "a child stored open is hidden")
    check(not rows(driver, "Biherbadem"), "the child of a closed bookmark shows")

    choose_bookmark_option(driver, "Expand all bookmarks")
    poll("every level unfolded", lambda: rows(driver, "Glarpenspliel"))
    settle(driver)
    save_screenshot(driver, program, "e2e_bars2_bookmarks_expanded.png")

    choose_bookmark_option(driver, "Collapse all bookmarks")
    poll("only the top level", lambda: rows(driver, "Salad 2") and not rows(driver, "Mern 1.1"))
    # The chevron opens one bookmark; its children come back as they were last drawn.
    potato = rows(driver, "Potato 1")[0]
    chevrons = [w for w in labelled(driver, "Expand", "Button")
                if w.get("description", "").startswith("Potato 1")]
    check(chevrons, "no chevron on a bookmark with children")
    click_widget(driver, chevrons[0])
    poll("the first bookmark open", lambda: rows(driver, "Mern 1.1") and rows(driver, "Glarpenspliel"))
    check(active(driver)["page"] == 1, "the chevron also moved the page")
    save_screenshot(driver, program, "e2e_bars2_bookmarks_tree.png")

    # A row goes to its bookmark's page: "Salad 2" leads to page 16.
    click_widget(driver, rows(driver, "Salad 2")[0])
    poll("the bookmark's page", lambda: active(driver)["page"] == 16)
    check(potato.get("value") == "6", "the row's page label: %r" % potato.get("value"))

    # The header adds a bookmark with the command's shortcut in its tip; a search that finds
    # nothing says so.
    check(labelled(driver, "New bookmark (Ctrl+B)", "Button"), "no New bookmark button")
    field = poll("the search field", lambda: labelled(driver, "Search", "TextInput"))[0]
    click_widget(driver, field)
    driver.ok("ui.type", {"text": "no such title"})
    poll("the empty search", lambda: labelled(driver, "No matches."))
    check(not rows(driver, "Potato 1"), "rows beside No matches.")
    save_screenshot(driver, program, "e2e_bars2_bookmarks_no_matches.png")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copy = os.path.join(work, "tagged.pdf")
    shutil.copyfile(TAGGED, copy)
    nested = os.path.join(work, "nested.pdf")
    shutil.copyfile(NESTED, nested)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": copy})
        wait_for(driver, "the pages on screen", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))

        bookmark_menu(driver, program)
        camera_bar(driver, program)
        text_box(driver, program, copy)
        bookmark_tree(driver, program, nested)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("bars2", ("Xvfb",), True, run))
