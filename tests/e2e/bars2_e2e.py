#!/usr/bin/env python3
"""Bars and panel menus under a private X server: the bookmarks panel's options menu, the camera
tool's page enhancement bar and a text box added on the page.

Run by CTest from the repository root: bars2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. On a copy of structure/linearized-xref-stream.pdf (tagged, with
bookmarks the panel does not list): opens the bookmarks panel's options menu and chooses from it, opens the camera bar
and leaves it, and adds a text box. Screenshots are saved in the build folder as e2e_bars2_*.png.
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

TAGGED = os.path.join(CORPUS, "structure", "linearized-xref-stream.pdf")


def labelled(driver, text, role=None):
    params = {"query": text}
    if role:
        params["role"] = role
    found = driver.ok("ui.inspect", params)["widgets"]
    return [w for w in found if w.get("label") == text]


def click_widget(driver, widget):
    r = widget["rect"]
    driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})


def bookmark_menu(driver, program):
    driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
    options = poll("the bookmark options button", lambda: labelled(driver, "Bookmark options"))
    click_widget(driver, options[0])
    item = poll("the options menu", lambda: labelled(driver, "New bookmarks from structure"))
    # The panel lists no bookmarks for this file, so there is nothing to expand or collapse.
    check(not labelled(driver, "Collapse all bookmarks"), "expand items offered without bookmarks")
    time.sleep(0.3)
    save_screenshot(driver, program, "e2e_bars2_bookmark_menu.png")
    click_widget(driver, item[0])
    poll("the menu closed", lambda: not labelled(driver, "New bookmarks from structure"))
    # The request reached the command: its outcome (made or refused) is in the status line.
    poll("the command's answer", lambda: driver.state().get("notice"))


def camera_bar(driver, program):
    driver.ok("ui.set", {"key": "quick", "value": "enhance-camera"})
    # The tool frames the shown page at once, so the page can be enhanced straight away.
    enhance = poll("the camera bar with its page framed",
                   lambda: [w for w in labelled(driver, "Enhance page") if w.get("enabled", True)])
    time.sleep(0.3)
    save_screenshot(driver, program, "e2e_bars2_camera.png")
    # The bar floats at the top of the page view, so its Cancel lies in the view's top band.
    view = driver.state()["active"]["viewport"]
    cancel = [w for w in labelled(driver, "Cancel")
              if view[0] <= w["rect"][0] and view[1] <= w["rect"][1] < view[1] + 80]
    check(cancel, "no Cancel beside Enhance page")
    click_widget(driver, cancel[0])
    poll("the camera tool left", lambda: driver.state().get("quick_tool") != "enhance-camera")
    poll("the bar gone", lambda: not labelled(driver, "Enhance page"))


def text_box(driver, program):
    page = active(driver)["pages_on_screen"][0]["rect"]
    # The page's middle is blank: its text is in the top lines and the footer.
    at = [page[0] + (page[2] - page[0]) * 0.3, page[1] + (page[3] - page[1]) * 0.5]
    kind = driver.call("ui.command", {"id": "edit.text"})[0]
    if kind == "error" or driver.state().get("quick_tool") != "add-text":
        driver.ok("ui.set", {"key": "quick", "value": "add-text"})
    poll("the Add text tool", lambda: driver.state().get("quick_tool") == "add-text")
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
    driver.ok("ui.type", {"text": "  Bar text   "})
    save_screenshot(driver, program, "e2e_bars2_text_box_typing.png")
    driver.ok("ui.click", {"x": at[0], "y": page[1] + (page[3] - page[1]) * 0.7})
    wait_for(driver, "the added text box", lambda a: a["canvas"]["last_edit"] == "Add text")
    poll("the redrawn page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_bars2_text_box.png")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copy = os.path.join(work, "tagged.pdf")
    shutil.copyfile(TAGGED, copy)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": copy})
        wait_for(driver, "the pages on screen", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))

        bookmark_menu(driver, program)
        camera_bar(driver, program)
        text_box(driver, program)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("bars2", ("Xvfb",), True, run))
