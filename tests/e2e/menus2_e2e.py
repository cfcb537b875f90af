#!/usr/bin/env python3
"""The form-field context menu in form preparation, the page grid's card menu and the update
check dialog, driven through the automation socket under a private X server.

Run by CTest from the repository root: menus2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Screenshots are saved in the build folder as e2e_menus2_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (click_close, active, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "forms", "field-types.pdf")
PAGE_SIZE = (612, 792)
TEXT_FIELD_CENTRE = (192, 697)  # the "text" field's widget, page units


def widgets(driver, role, query=""):
    return driver.ok("ui.inspect", {"role": role, "query": query})["widgets"]


def all_labels(driver):
    return [w.get("label") or "" for w in driver.ok("ui.inspect", {"limit": 2000})["widgets"]]


def labels(found):
    return [w.get("label") for w in found]


def click_at(driver, x, y, button="primary"):
    driver.ok("ui.click", {"x": x, "y": y, "button": button})


def screen_point(state, page_point):
    rect = state["pages_on_screen"][0]["rect"]
    fx = page_point[0] / PAGE_SIZE[0]
    fy = 1 - page_point[1] / PAGE_SIZE[1]
    return rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])


def menu_items(driver, wanted):
    def probe():
        found = widgets(driver, "menuitem")
        return found if wanted in labels(found) else None
    return poll(f"the menu row {wanted}", probe)


def close_menus(driver):
    click_at(driver, 2, 2)
    poll("the menus closed", lambda: not widgets(driver, "menuitem"))


def field_menu(driver, program):
    driver.ok("ui.command", {"id": "form.prepare"})
    state = active(driver)
    click_at(driver, *screen_point(state, TEXT_FIELD_CENTRE), button="secondary")
    rows = menu_items(driver, "Duplicate…")
    check(labels(rows) == ["Properties…", "Duplicate…", "Delete"], f"field menu: {labels(rows)}")
    check(all(r["enabled"] for r in rows), "every row of a modifiable form is enabled")
    save_screenshot(driver, program, "e2e_menus2_field.png")
    driver.ok("ui.click", {"label": "Duplicate…"})
    poll("the Duplicate Field dialog",
         lambda: "Duplicate \"text\" onto:" in all_labels(driver))
    save_screenshot(driver, program, "e2e_menus2_duplicate.png")
    driver.ok("ui.key", {"key": "Escape"})
    poll("the dialog closed", lambda: not driver.state().get("dialog"))


def page_card_menu(driver, program):
    driver.ok("ui.set", {"key": "organize", "value": "on"})
    poll("the page grid", lambda: active(driver)["organize"])
    driver.ok("ui.move", {"x": 475, "y": 250})
    rotate = poll("the card's rotate button",
                  lambda: next((w for w in widgets(driver, "button")
                                if w.get("label") == "Rotate page 1 clockwise"), None))
    r = rotate["rect"]
    # The thumbnail lies above the card's buttons.
    click_at(driver, (r[0] + r[2]) / 2, r[1] - 60, button="secondary")
    rows = menu_items(driver, "Paste after")
    check(labels(rows) == ["Extract pages", "Replace pages…", "Cut", "Copy", "Paste after"],
          f"card menu: {labels(rows)}")
    save_screenshot(driver, program, "e2e_menus2_card.png")
    driver.ok("ui.click", {"label": "Extract pages"})
    poll("the Extract dialog", lambda: driver.state().get("dialog") == "Extract")
    save_screenshot(driver, program, "e2e_menus2_extract.png")
    driver.ok("ui.key", {"key": "Escape"})
    poll("the dialog closed", lambda: not driver.state().get("dialog"))
    driver.ok("ui.set", {"key": "organize", "value": "off"})


def update_dialog(driver, program):
    driver.ok("ui.command", {"id": "help.check_updates"})
    poll("the failed check", lambda: any(
        text.startswith("Couldn't check for updates:") for text in all_labels(driver)))
    save_screenshot(driver, program, "e2e_menus2_update.png")
    click_close(driver)
    poll("the update dialog closed",
         lambda: "Check for updates" not in all_labels(driver))


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        poll("the page's picture",
             lambda: (a := active(driver)) and a["pages_on_screen"] and a["raster_memory"]["page_count"])
        poll("the settled page", lambda: settled_page(driver))
        field_menu(driver, program)
        page_card_menu(driver, program)
        update_dialog(driver, program)
        driver.ok("ui.quit")
        poll("the program's end", lambda: app.poll() is not None)


def main():
    return run_on_xvfb("menus2", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
