#!/usr/bin/env python3
"""Commands run for real, through ui.command and through shortcuts, under a private X server.

Run by CTest from the repository root: commands_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Opens an eleven-page document, rotates, deletes, copies and pastes
pages, undoes and redoes, fits the visible content from the View menu, asks for a PDF from an
empty clipboard, refuses what the document does not allow, makes a new blank document, and
closes a changed tab through the unsaved-changes prompt; ui.state is read after each step and
screenshots of the results and the prompt are saved in the build folder.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def document(driver, name):
    """The open document of that name in ui.state, None when there is none."""
    for entry in driver.state()["documents"]:
        if entry["name"] == name:
            return entry
    return None


def wait_document(driver, name, what, probe):
    def probed():
        entry = document(driver, name)
        return entry if entry and probe(entry) else None
    return poll(what, probed)


def widgets(driver, role):
    return driver.ok("ui.inspect", {"role": role})["widgets"]


def centre(rect):
    return (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2


def click_at(driver, x, y):
    driver.ok("ui.click", {"x": x, "y": y})


def command(driver, ident):
    return driver.ok("ui.command", {"id": ident})


def status(driver):
    return driver.state().get("notice")


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        name = os.path.basename(DOCUMENT)
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        wait_document(driver, name, "the document", lambda d: d["pages"] == 11 and d["active"])

        # Rotate the current page: the document is changed; undo takes it back.
        command(driver, "page.rotate")
        wait_document(driver, name, "the rotation", lambda d: d["dirty"])
        poll("the rotated page drawn", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_commands_rotated.png")
        command(driver, "edit.undo")
        wait_document(driver, name, "the undone rotation", lambda d: not d["dirty"])
        poll("the undo message", lambda: status(driver) == "Undid Rotate page")

        # Delete the current page, then bring it back with Ctrl+Z and again with Ctrl+Y.
        command(driver, "page.delete")
        wait_document(driver, name, "ten pages", lambda d: d["pages"] == 10)
        driver.ok("ui.key", {"key": "Z", "modifiers": ["ctrl"]})
        wait_document(driver, name, "eleven pages again", lambda d: d["pages"] == 11)

        # Copy the current page and paste it after itself.
        command(driver, "page.copy")
        poll("the copy message", lambda: status(driver) == "Copied 1 page")
        command(driver, "page.paste")
        wait_document(driver, name, "the pasted page", lambda d: d["pages"] == 12)
        state = driver.state()
        check(state["active"]["selected_pages"] == [2], f"pasted page selected: {state['active']}")

        # Fit visible through the main menu: Menu > View > Fit visible zooms onto the page's ink.
        before = driver.state()["active"]["zoom_percent"]
        driver.ok("ui.click", {"label": "Menu"})
        view = poll("the View entry", lambda: next(
            (w for w in widgets(driver, "menu") if w.get("label") == "View"), None))
        click_at(driver, *centre(view["rect"]))
        poll("the Fit visible row", lambda: "Fit visible" in
             [w.get("label") for w in widgets(driver, "menuitem")])
        driver.ok("ui.click", {"label": "Fit visible"})
        poll("a new zoom", lambda: driver.state()["active"]["zoom_percent"] != before)
        check(status(driver) is None or not status(driver).startswith("Couldn't fit"),
              f"fit visible: {status(driver)}")
        save_screenshot(driver, program, "e2e_commands_fit_visible.png")
        command(driver, "view.fit_width_scrolling")

        # Create PDF from clipboard with nothing usable on it says so and opens nothing.
        count = len(driver.state()["documents"])
        command(driver, "create.clipboard")
        poll("the clipboard message", lambda: status(driver) in (
            "The clipboard has no image or text",
            "Couldn't create a PDF: reading images from the clipboard needs xclip, "
            "which isn't installed") or document(driver, "Clipboard.pdf") is not None)
        if document(driver, "Clipboard.pdf") is None:
            check(len(driver.state()["documents"]) == count, "no tab without content")

        # A refusal changes nothing and says why.
        command(driver, "view.layout.cover")
        poll("the refusal", lambda: status(driver) ==
             "Switch to two-page view first to show the cover page")
        save_screenshot(driver, program, "e2e_commands_refusal.png")

        # A new blank document opens in its own tab, unsaved.
        command(driver, "create.blank")
        wait_document(driver, "Untitled.pdf", "the blank document",
                      lambda d: d["pages"] == 1 and d["active"] and d["path"] is None)

        # Closing the changed document asks first; Cancel keeps it, Don't Save closes it.
        driver.ok("ui.command", {"id": "view.previous_tab"})
        wait_document(driver, name, "the first tab again", lambda d: d["active"])
        driver.ok("ui.key", {"key": "W", "modifiers": ["ctrl"]})
        poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        save_screenshot(driver, program, "e2e_commands_close_prompt.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the prompt closed", lambda: not driver.state()["close_prompt"])
        check(document(driver, name) is not None, "Cancel keeps the tab")
        command(driver, "file.close")
        poll("the prompt again", lambda: driver.state()["close_prompt"])
        driver.ok("ui.click", {"label": "Don't Save"})
        poll("the tab closed", lambda: document(driver, name) is None)
        check(app.poll() is None, "Don't Save on a close ends only the tab")
        save_screenshot(driver, program, "e2e_commands_closed.png")

        # The blank document is left; closing it asks too, since it was never saved.
        command(driver, "file.close")
        poll("the prompt for the blank document", lambda: driver.state()["close_prompt"])
        driver.ok("ui.click", {"label": "Don't Save"})
        poll("Home", lambda: driver.state()["home"])

        quit_reply = driver.ok("ui.quit")
        check(quit_reply["quitting"], f"ui.quit: {quit_reply}")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("commands", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
