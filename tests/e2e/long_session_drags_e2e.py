#!/usr/bin/env python3
"""Area drags keep working through a long session of every kind of tool, under a private X server.

Run by CTest from the repository root: long_session_drags_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. One window opens a fresh copy of a page in a new tab for
each round, takes up one family of tools by its commands (comments, stamps, text boxes, Fill &
Sign, signing, print, redaction, forms, scripts, recognition, combine, pages), does with each what
a user tries first (a drag over the page with the tool, then Escape), and then drags a rectangle,
an ink stroke and a line over the page and the signature box: each must make its comment, and the
signature box its Sign dialog. A state one tool leaves set (a drag, a capture, a popup, a tool
state of a closed tab) would make the drags after it make nothing. Every third tab is closed. A
failed round's screenshot is saved in the build folder as e2e_long_session_drags_ROUND.png.
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, Failure, active, choose_tool, comments, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settle, settled_page)

DOCUMENT = os.path.join(CORPUS, "annots", "ink-multiple.pdf")
PAGE = (612.0, 792.0)
FAMILIES = [
    ["comment.note", "comment.highlight", "comment.callout", "comment.polygon", "comment.eraser"],
    ["comment.stamp", "edit.image"],
    ["comment.freetext", "edit.text"],
    ["sign.fill.signature", "sign.fill.initials"],
    ["sign.digital", "sign.certify", "sign.validate", "sign.panel"],
    ["print.dialog"],
    ["redact.mark", "redact.search", "redact.pages"],
    ["form.prepare", "form.detect", "form.fields"],
    ["tools.document_js", "tools.js_console"],
    ["ocr.recognize", "ocr.enhance_camera"],
    ["page.combine"],
    ["page.organize", "page.crop", "edit.snapshot", "view.marquee_zoom"],
]
# The drags checked after each round: command, quick tool, what the drag makes.
DRAGS = [("comment.square", "square", "Square"), ("comment.ink", "ink", "Ink"),
         ("comment.line", "line", "Line")]


def screen(rect, x, y):
    """A page point given in PDF points (y up), on the screen."""
    return [rect[0] + x / PAGE[0] * (rect[2] - rect[0]),
            rect[1] + (PAGE[1] - y) / PAGE[1] * (rect[3] - rect[1])]


def of_kind(driver, subtype):
    return sum(1 for c in comments(driver) if c["subtype"] == subtype)


def back_to_the_page(driver, path):
    """Escape out of what the tool opened, leave a workspace or the page grid, and show the whole
    page of this round's tab again."""
    for _ in range(3):
        driver.call("ui.key", {"key": "Escape"})
        settle(driver, 0.1, 2)
    if (driver.state().get("active") or {}).get("organize"):
        driver.call("ui.command", {"id": "page.organize"})
    driver.call("ui.open", {"path": path})
    driver.call("ui.command", {"id": "view.fit_one_page"})
    return poll("the round's page", lambda: settled_page(driver))["rect"]


def drag_makes(driver, rect, command, quick, made, y):
    choose_tool(driver, command, quick)
    before = made()
    driver.call("ui.drag", {"from": screen(rect, 330, y + 30), "to": screen(rect, 430, y)})
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if made() != before:
            return True
        time.sleep(0.05)
    return False


def body(program, temp, display):
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (_, driver):
        lost = []
        for round_number, family in enumerate(FAMILIES):
            path = os.path.join(temp, f"round{round_number}.pdf")
            shutil.copyfile(DOCUMENT, path)
            os.chmod(path, 0o644)
            driver.ok("ui.open", {"path": path})
            rect = poll("the round's page", lambda: settled_page(driver))["rect"]
            for command in family:
                driver.call("ui.command", {"id": command})
                settle(driver, 0.2, 3)
                driver.call("ui.drag", {"from": screen(rect, 150, 600), "to": screen(rect, 250, 500)})
                rect = back_to_the_page(driver, path)
            for k, (command, quick, subtype) in enumerate(DRAGS):
                if not drag_makes(driver, rect, command, quick,
                                  lambda s=subtype: of_kind(driver, s), 120 + 60 * k):
                    lost.append(f"round {round_number} ({family[0]} …): {subtype}")
            if not drag_makes(driver, rect, "sign.digital", "sign",
                              lambda: driver.state().get("dialog") == "Sign", 360):
                lost.append(f"round {round_number} ({family[0]} …): the signature box")
            if lost and lost[-1].startswith(f"round {round_number} "):
                save_screenshot(driver, program, f"e2e_long_session_drags_{round_number}.png")
            back_to_the_page(driver, path)
            if round_number % 3 == 2:
                driver.call("ui.command", {"id": "file.close"})
                settle(driver, 0.3, 3)
                if driver.ok("ui.inspect", {"query": "Don't Save", "role": "Button"}).get("count"):
                    driver.call("ui.click", {"label": "Don't Save"})
        if lost:
            raise Failure("area drags made nothing: " + "; ".join(lost))
        print(f"{len(FAMILIES)} rounds, {len(FAMILIES) * (len(DRAGS) + 1)} area drags made their items")
        active(driver)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("long_session_drags", ("Xvfb",), True, body))
