#!/usr/bin/env python3
"""The tool strip and its flyout, the Tools panel's list and Shared Field Properties' tabs, driven through the automation socket under a private X server.

Run by CTest from the repository root: menus3_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf
or the shared corpus is missing. Screenshots are saved in the build folder as e2e_menus3_*.png.
"""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")
PAGE_SIZE = (612, 792)


def inspect(driver, role="", query=""):
    params = {"limit": 3000}
    if role:
        params["role"] = role
    if query:
        params["query"] = query
    return driver.ok("ui.inspect", params)["widgets"]


def labels(found):
    return [w.get("label") or "" for w in found]


def click_at(driver, point, button="primary", modifiers=None):
    params = {"x": point[0], "y": point[1], "button": button}
    if modifiers:
        params["modifiers"] = modifiers
    driver.ok("ui.click", params)


def screen_point(driver, page_point):
    rect = active(driver)["pages_on_screen"][0]["rect"]
    fx = page_point[0] / PAGE_SIZE[0]
    fy = 1 - page_point[1] / PAGE_SIZE[1]
    return rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])


def open_document(driver, path):
    driver.ok("ui.open", {"path": path})
    poll("the page's picture",
         lambda: (a := active(driver)) and a.get("pages_on_screen")
         and os.path.basename(path) in json.dumps(driver.state()["documents"]))
    poll("the settled page", lambda: settled_page(driver))


def tool_strip(driver, program):
    strip = ["Select (V)", "Hand (H)", "Add a sticky note", "Highlight", "Draw", "Checkmark",
             "Fill & Sign"]
    found = poll("the tool strip",
                 lambda: all(l in labels(inspect(driver, "button")) for l in strip))
    check(found, "tool strip buttons")
    save_screenshot(driver, program, "e2e_menus3_tool_strip.png")
    # A first click starts the group's remembered tool, a second opens its flyout.
    driver.ok("ui.click", {"label": "Highlight"})
    poll("the highlight tool", lambda: driver.state().get("quick_tool") not in (None, "select"))
    driver.ok("ui.click", {"label": "Highlight"})
    poll("the text markup flyout",
         lambda: "Strikethrough" in labels(inspect(driver, query="Strikethrough")))
    save_screenshot(driver, program, "e2e_menus3_flyout.png")
    driver.ok("ui.key", {"key": "Escape"})
    driver.ok("ui.click", {"label": "Select (V)"})
    poll("the select tool", lambda: driver.state().get("quick_tool") == "select")


def side_panel_switcher(driver, program):
    # The rail's page buttons: a click shows the page in the side area, a second hides it.
    rail = poll("the side-panel buttons",
                lambda: [w for w in inspect(driver, "button") if w.get("label") == "Page thumbnails"])
    check(rail, "a Page thumbnails button in the rail")
    x0, y0, x1, y1 = rail[0]["rect"]
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    click_at(driver, centre)
    poll("the Pages panel", lambda: driver.state().get("right_panel") == "Pages")
    save_screenshot(driver, program, "e2e_menus3_side_panels.png")
    click_at(driver, centre)
    poll("the side area closed", lambda: driver.state().get("right_panel") is None)


def tools_panel(driver, program):
    driver.ok("ui.command", {"id": "form.prepare"})
    poll("the form tools in the Tools panel",
         lambda: "Ready" in json.dumps(inspect(driver)) or any(
             "text" in l.lower() and "field" in l.lower() for l in labels(inspect(driver, "button"))))
    poll("the settled page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_menus3_tools_panel.png")


def shared_properties(driver, program):
    # A rubber band from the empty margin over both text fields (and the buttons between them).
    driver.ok("ui.drag", {"from": screen_point(driver, (20, 712)),
                          "to": screen_point(driver, (372, 255))})
    poll("several selected fields", lambda: active(driver)["canvas"].get("form_selected", 0) > 0)
    driver.ok("ui.command", {"id": "form.field.properties"})
    poll("a properties dialog", lambda: driver.state().get("dialog") is not None)
    check(driver.state().get("dialog") == "BulkFieldProps",
          f"dialog {driver.state().get('dialog')}, canvas {active(driver)['canvas']}")
    poll("the General rows", lambda: "Tooltip:" in labels(inspect(driver, "checkbox")))
    save_screenshot(driver, program, "e2e_menus3_shared_general.png")
    driver.ok("ui.click", {"label": "Appearance"})
    poll("the Appearance rows", lambda: "Line Style:" in labels(inspect(driver, "checkbox")))
    save_screenshot(driver, program, "e2e_menus3_shared_appearance.png")
    # Text fields mixed with buttons share no option rows, so the tab row offers no Options.
    check("Options" not in labels(inspect(driver, query="Options")),
          "an Options tab for a mixed selection")
    driver.ok("ui.click", {"label": "Cancel"})
    poll("the dialog closed", lambda: not driver.state().get("dialog"))
    check(not driver.state()["documents"][0]["dirty"], "Cancel changed the form")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    with running_program(program, temp, display) as (app, driver):
        open_document(driver, form)
        tool_strip(driver, program)
        side_panel_switcher(driver, program)
        tools_panel(driver, program)
        shared_properties(driver, program)
        driver.ok("ui.quit")
        poll("the program's end", lambda: app.poll() is not None)


def main():
    return run_on_xvfb("menus3", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
