#!/usr/bin/env python3
"""An open paragraph and its format bar stay inside the page view, under Xvfb.

Run by CTest from the repository root: paragraph_clip_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. from-users/tracemonkey.pdf at 160 %: with the Edit text
tool a click opens a paragraph of the right column, which reaches past the view's right edge,
and then the Abstract, which reaches past its left edge. Beside the view (the Tools panel and
the Inspector) the window looks as it did before the paragraph opened, and the format bar's
buttons lie inside the view; where the Abstract would reach over the Tools panel, the pointer
belongs to the panel (its button there shows its hover text). Screenshots are saved in the build folder as
e2e_paragraph_clip_*.png.
"""

import base64
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, click_until_open_paragraph,  # noqa: E402
                            decode_png_rgba, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for, CORPUS)

DOCUMENT = os.path.join(CORPUS, "from-users", "tracemonkey.pdf")
BAND = 10  # points beside the view (its splitters and the panels' edges) left alone
SCROLL_BAR = 14  # the view's vertical scroll bar, right of the view's area and part of the view


def bands(driver, view):
    """The window's pixels in the bands of BAND points just left and right of the view (right of
    its scroll bar), over the view's height."""
    shots = []
    right = view[2] + SCROLL_BAR
    for x0, x1 in ((view[0] - BAND, view[0]), (right, right + BAND)):
        shot = driver.ok("ui.screenshot", {"region": [x0, view[1], x1, view[3]]})
        shots.append(decode_png_rgba(base64.b64decode(shot["png_base64"]))[2])
    return shots


def changed_pixels(before, after):
    changed = 0
    for old_rows, new_rows in zip(before, after):
        for old, new in zip(old_rows, new_rows):
            changed += sum(1 for i in range(0, len(old), 4) if old[i:i + 3] != new[i:i + 3])
    return changed


def format_bar_bold(driver, at):
    """The floating bar's B: of the B buttons (the Tools panel shows its own), the one nearest
    the click that opened the paragraph."""
    found = [w for w in driver.ok("ui.inspect", {"query": "B"})["widgets"] if w.get("label") == "B"]
    if len(found) < 2:
        return None

    def distance(w):
        r = w["rect"]
        return ((r[0] + r[2]) / 2 - at[0]) ** 2 + ((r[1] + r[3]) / 2 - at[1]) ** 2
    return min(found, key=distance)


def panel_button_beside(driver, view, at):
    """The Tools panel's button left of the view nearest the height of `at` (its rows stand a
    few points apart), and where on it the paragraph opened at `at` would lie: its right end,
    which the paragraph reaches past the view."""
    near = [w for w in driver.ok("ui.inspect", {"query": ""})["widgets"]
            if w.get("role") == "Button" and w.get("label") and w["rect"][2] <= view[0]
            and w["rect"][1] - 10 <= at[1] <= w["rect"][3] + 10]
    if not near:
        return None
    button = min(near, key=lambda w: abs((w["rect"][1] + w["rect"][3]) / 2 - at[1]))
    r = button["rect"]
    return button["label"], [r[2] - 15, (r[1] + r[3]) / 2]


def check_panel_hover(driver, view, at):
    label, point = poll("a Tools panel button beside the paragraph",
                        lambda: panel_button_beside(driver, view, at))
    driver.ok("ui.move", {"x": point[0], "y": point[1]})
    poll(f"the hover text of {label!r}", lambda: any(
        w.get("label", "").startswith(label + " \u2014") for w in
        driver.ok("ui.inspect", {"query": label})["widgets"]))
    driver.ok("ui.move", {"x": at[0], "y": at[1]})


def open_and_check(driver, program, at, name, beside_left=False):
    view = active(driver)["viewport"]
    before = bands(driver, view)
    click_until_open_paragraph(driver, at, f"the {name} paragraph")
    bold = poll("the format bar", lambda: format_bar_bold(driver, at))
    poll("the settled paragraph", lambda: settled_page(driver))
    save_screenshot(driver, program, f"e2e_paragraph_clip_{name}.png")
    changed = changed_pixels(before, bands(driver, view))
    check(changed == 0, f"the {name} paragraph changed {changed} pixels beside the view")
    r = format_bar_bold(driver, at)["rect"]
    check(r[0] >= view[0] and r[2] <= view[2], f"the format bar's B at {r} leaves the view {view}")
    if beside_left:
        check_panel_hover(driver, view, at)
    driver.ok("ui.key", {"key": "Escape"})
    wait_for(driver, "the closed paragraph", lambda a: not a["canvas"]["open_paragraph"])


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.set", {"key": "zoom", "value": "160%"})
        wait_for(driver, "160 %", lambda a: a["zoom_percent"] == 160)
        choose_tool(driver, "edit.edit_text", "edit-text")
        poll("the zoomed page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        view = active(driver)["viewport"]
        save_screenshot(driver, program, "e2e_paragraph_clip_zoomed.png")
        # The view shows the page's middle: the right column reaches past the view's right
        # edge, the Abstract of the left column past its left edge.
        check(page[0] < view[0] and page[2] > view[2], f"the page {page} fits the view {view}")
        height = view[3] - view[1]
        open_and_check(driver, program, [view[2] - 100, view[1] + 0.52 * height], "right_column")
        open_and_check(driver, program, [view[0] + 120, view[1] + 0.66 * height], "abstract",
                       beside_left=True)

if __name__ == "__main__":
    sys.exit(run_on_xvfb("paragraph_clip", ("Xvfb",), True, run))
