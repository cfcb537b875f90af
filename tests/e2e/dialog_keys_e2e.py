#!/usr/bin/env python3
"""Document Properties keeps its place from tab to tab, and Escape closes every dialog and the
main menu, driven through the automation socket under a private X server.

Run by CTest from the repository root: dialog_keys_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. Goes through the five tabs of Document Properties: the tab row
stays where it is and, with nothing edited, the one button is "Close" on every tab. Then Escape
closes Document Properties, Preferences, Print and About, and the main menu. Saves a screenshot
of two tabs and of the main menu.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, run_on_xvfb, CORPUS, check, labelled, poll,  # noqa: E402
                            running_program, save_screenshot)

DOCUMENT = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
TABS = ("Description", "Initial View", "Security", "Fonts", "Advanced")


def tab_rects(driver):
    rects = []
    for name in TABS:
        found = labelled(driver, name)
        if not found:
            return None
        rects.append(found[0]["rect"])
    return rects


def buttons(driver):
    return sorted(w["label"] for w in driver.ok("ui.inspect", {"role": "Button"})["widgets"]
                  if w.get("label") in ("Close", "OK", "Cancel"))


def escape_closes(driver, what):
    driver.ok("ui.key", {"key": "Escape"})
    poll(f"Escape to close {what}", lambda: driver.state()["dialog"] is None)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": DOCUMENT})
        poll("the document", lambda: driver.state()["documents"])

        driver.ok("ui.command", {"id": "file.properties"})
        poll("Document Properties", lambda: (driver.state()["dialog"] or "").startswith("Properties"))
        first = poll("the tab row", lambda: tab_rects(driver))
        for name in TABS:
            driver.ok("ui.click", {"id": labelled(driver, name)[0]["id"]})
            poll(f"the {name} tab", lambda: labelled(driver, name)[0].get("selected"))
            # The dialog settles its size in the frames after the tab changed.
            settle(driver)
            rects = poll(f"the tab row on {name}", lambda: tab_rects(driver))
            if name == "Initial View":
                save_screenshot(driver, program, "e2e_dialog_keys_initial_view.png")
            if name == "Fonts":
                save_screenshot(driver, program, "e2e_dialog_keys_fonts.png")
            # A selected tab's semibold label widens it a little: the row keeps its place.
            check(rects[0][:2] == first[0][:2] and [r[1] for r in rects] == [r[1] for r in first],
                  f"the tab row moved on {name}: {first[0]} -> {rects[0]}")
            shown = buttons(driver)
            check("Close" in shown and "OK" not in shown and "Cancel" not in shown,
                  f"buttons on {name}: {shown}")
        escape_closes(driver, "Document Properties")

        driver.ok("ui.set", {"key": "dialog", "value": "preferences"})
        poll("Preferences", lambda: driver.state()["dialog"] == "Preferences")
        escape_closes(driver, "Preferences")
        driver.ok("ui.command", {"id": "print.dialog"})
        poll("Print", lambda: driver.state()["dialog"] == "Print")
        escape_closes(driver, "Print")
        driver.ok("ui.command", {"id": "help.about"})
        poll("About", lambda: driver.state()["dialog"] == "About")
        escape_closes(driver, "About")

        driver.ok("ui.click", {"label": "Menu"})
        poll("the main menu", lambda: labelled(driver, "File", "Menu"))
        save_screenshot(driver, program, "e2e_dialog_keys_menu.png")
        driver.ok("ui.key", {"key": "Escape"})
        poll("Escape to close the main menu", lambda: not labelled(driver, "File", "Menu"))

        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


def main():
    return run_on_xvfb("dialog_keys", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
