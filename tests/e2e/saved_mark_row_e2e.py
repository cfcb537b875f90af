#!/usr/bin/env python3
"""A saved signature's row in the tools panel at the panel's least width, under Xvfb.

Run by CTest from the repository root: saved_mark_row_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. A signature is typed and applied; in a window so narrow
that the tools panel has only its least width, the Fill & Sign group's "Sign yourself" row shows
the card, the pencil and the x inside the panel, left of the panel's own close button's right
edge. Screenshot: e2e_saved_mark_row.png in the build folder.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, click_widget, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settle, settled_page)

DOCUMENT = os.path.join(CORPUS, "structure", "minimal.pdf")
# Both side panels at their least widths (tools 240) with the page at half the window.
WIDTH = 1112


def widget(driver, text, role=None):
    return poll(f"the widget {text!r}", lambda: (labelled(driver, text, role) or [None])[0])


def typed_signature(driver):
    driver.ok("ui.command", {"id": "sign.fill.signature"})
    poll("the editor", lambda: driver.state().get("dialog") == "Signature" or None)
    field = widget(driver, "Type your signature.", "TextInput")
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": "Guest Lee"})
    poll("the typed name", lambda: widget(driver, "Type your signature.", "TextInput")
         .get("value") == "Guest Lee" or None)
    click_widget(driver, poll("the usable Apply", lambda: next(
        (w for w in labelled(driver, "Apply", "Button") if w.get("enabled", True)), None)))
    poll("the closed editor", lambda: driver.state().get("dialog") is None or None)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": WIDTH, "height": 800})
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        poll("the settled page", lambda: settled_page(driver))
        typed_signature(driver)
        driver.ok("ui.key", {"key": "Escape"})

        click_widget(driver, widget(driver, "E-Sign", "Tab"))
        poll("the Fill & Sign group", lambda: "fill_sign" in str(driver.state()["left_panel"]))
        remove = widget(driver, "Remove saved signature", "Button")
        settle(driver)
        save_screenshot(driver, program, "e2e_saved_mark_row.png")
        close = min((w for w in labelled(driver, "Close panel", "Button")),
                    key=lambda w: w["rect"][0])
        card = widget(driver, "Use signature", "Button")
        change = widget(driver, "Change signature", "Button")
        remove = widget(driver, "Remove saved signature", "Button")
        edge = close["rect"][2]
        for name, w in (("card", card), ("pencil", change), ("x", remove)):
            check(w["rect"][2] <= edge + 1, f"the {name} at {w['rect']} runs past the panel's edge {edge}")
        check(card["rect"][2] - card["rect"][0] >= 140, f"the card {card['rect']} is under 140 wide")
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("saved_mark_row", ("Xvfb",), True, run))
