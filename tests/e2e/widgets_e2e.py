#!/usr/bin/env python3
"""The side panels and the recent-files menu driven through the automation socket under a private
X server.

Run by CTest from the repository root: widgets_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Opens a document with bookmarks and shows the side panel list of
the View menu, then the Bookmarks, Pages and Layers panels; opens a document with attachments
and shows the Attachments and Signatures panels; opens a signed document, validates its
signatures and shows each one's revision and signer in the Signatures panel, and lists the
document time stamp of a file signed by nothing else. Screenshots of each step are saved in the build
folder as e2e_widgets_*.png. (The window records no recent files yet, so the recent-files menu
body is checked in headless frames instead.)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, poll, settle,  # noqa: E402
                            running_program, save_screenshot)

OUTLINED = os.path.join(CORPUS, "structure", "outlines-with-actions.pdf")
ATTACHED = os.path.join(CORPUS, "structure", "attachments.pdf")
SIGNED = os.path.join(CORPUS, "signatures", "pyhanko-signed-twice-both-created.pdf")
STAMPED = os.path.join("tests", "data", "signatures", "timestamp-only.pdf")


def widgets(driver, role, query=""):
    return driver.ok("ui.inspect", {"role": role, "query": query})["widgets"]


def labels(found):
    return [w.get("label") for w in found]


def centre(rect):
    return (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2


def click_at(driver, x, y):
    driver.ok("ui.click", {"x": x, "y": y, "button": "primary"})


def menu_entry(driver, label):
    return poll(f"the menu entry {label}",
                lambda: next((w for w in widgets(driver, "menu") if w.get("label") == label), None))


def open_main_submenu(driver, title, submenu=None):
    driver.ok("ui.click", {"label": "Menu"})
    click_at(driver, *centre(menu_entry(driver, title)["rect"]))
    if submenu:
        click_at(driver, *centre(menu_entry(driver, submenu)["rect"]))


def menu_rows(driver, wanted):
    def probe():
        found = widgets(driver, "menuitem")
        return found if wanted in labels(found) else None
    poll(f"the menu row {wanted}", probe)
    # A menu whose rows scroll in an area of their own takes its measured size and place over
    # the frames after it opens: the rows are read once it stands.
    settle(driver)
    return poll(f"the menu row {wanted}", probe)


def show_panel(driver, name):
    """Chooses a side panel from View > Side panels."""
    open_main_submenu(driver, "View", "Side panels")
    row = next(w for w in menu_rows(driver, name) if w.get("label") == name)
    click_at(driver, *centre(row["rect"]))
    poll(f"the {name} panel", lambda: driver.state()["right_panel"] == name)


def has_label(driver, text):
    return any(w.get("label") == text for w in widgets(driver, "label", text))


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(OUTLINED)})
        poll("the outlined document", lambda: (driver.state()["active"] or {}).get("pages_on_screen"))

        # The side panel list: every panel, the shown one marked.
        open_main_submenu(driver, "View", "Side panels")
        rows = menu_rows(driver, "Compare")
        shown = labels(rows)
        for wanted in ("Comments", "Bookmarks", "Pages", "Fields", "Layers", "Attachments",
                       "Signatures", "Accessibility Checker", "Tags", "Search", "Compare"):
            check(wanted in shown, f"side panel list lacks {wanted}: {shown}")
        save_screenshot(driver, program, "e2e_widgets_side_panel_list.png")
        # The rail beside the pages has a Bookmarks button too: click the menu's row.
        row = next(w for w in rows if w.get("label") == "Bookmarks")
        click_at(driver, *centre(row["rect"]))
        poll("the Bookmarks panel", lambda: driver.state()["right_panel"] == "Bookmarks")
        poll("the bookmark rows", lambda: widgets(driver, "listitem") or None)
        save_screenshot(driver, program, "e2e_widgets_bookmarks.png")

        show_panel(driver, "Pages")
        poll("the panel's thumbnails",
             lambda: driver.state()["active"]["raster_memory"]["thumbnail_count"] >= 1)
        save_screenshot(driver, program, "e2e_widgets_pages.png")
        # A click on the second page's row shows that page.
        second = poll("the row of page 2",
                      lambda: next((w for w in widgets(driver, "listitem", "Page 2")
                                    if w.get("label") == "Page 2"), None))
        click_at(driver, *centre(second["rect"]))
        poll("page 2 shown", lambda: driver.state()["active"]["page"] == 2)

        show_panel(driver, "Layers")
        poll("the layers' empty state", lambda: has_label(driver, "This document has no layers."))
        save_screenshot(driver, program, "e2e_widgets_layers.png")

        first_doc = driver.state()["active"]["doc"]
        driver.ok("ui.open", {"path": os.path.abspath(ATTACHED)})
        poll("the attachments document",
             lambda: (driver.state()["active"] or {}).get("doc") not in (None, first_doc))
        show_panel(driver, "Attachments")
        poll("the attachments panel drawn", lambda: has_label(driver, "Attachments"))
        check(not has_label(driver, "This document has no attachments."),
              "attachments.pdf lists no attachment")
        save_screenshot(driver, program, "e2e_widgets_attachments.png")

        show_panel(driver, "Signatures")
        save_screenshot(driver, program, "e2e_widgets_signatures.png")

        second_doc = driver.state()["active"]["doc"]
        driver.ok("ui.open", {"path": os.path.abspath(SIGNED)})
        poll("the signed document",
             lambda: (driver.state()["active"] or {}).get("doc") not in (None, second_doc))
        driver.ok("ui.command", {"id": "sign.validate"})
        for row in ("Rev. 2: Signed by Lord Testerino", "Rev. 3: Signed by Lord Testerino"):
            poll(f"the signature row {row}",
                 lambda row=row: any(w.get("label") == row for w in widgets(driver, "listitem", row)))
        save_screenshot(driver, program, "e2e_widgets_signatures_validated.png")

        # A file whose only signature is a document time stamp outside any field lists it.
        signed_doc = driver.state()["active"]["doc"]
        driver.ok("ui.open", {"path": os.path.abspath(STAMPED)})
        poll("the time-stamped document",
             lambda: (driver.state()["active"] or {}).get("doc") not in (None, signed_doc))
        stamp = "Rev. 2: Signed by Time Stamping Authority"
        poll("the time stamp's row",
             lambda: any(w.get("label") == stamp for w in widgets(driver, "listitem", stamp)))
        check(not has_label(driver, "This document has no signatures."),
              "the time-stamped document shows no signatures")
        save_screenshot(driver, program, "e2e_widgets_signatures_timestamp.png")

        quit_reply = driver.ok("ui.quit")
        check(quit_reply["quitting"], f"ui.quit: {quit_reply}")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("widgets", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
