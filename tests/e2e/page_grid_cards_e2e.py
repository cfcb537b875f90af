#!/usr/bin/env python3
"""Selecting and opening pages from the cards of the organise grid, under a private X server.

Run by CTest from the repository root: page_grid_cards_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. On an 11-page document in the organise view: a click on a
card selects that page alone and makes it current; a click on another card's check badge (labelled
"Select page {label}") adds that page and makes it current; Shift-clicks measure from the badge's
page both times; each card reads out as a check box "Page {label}", checked while selected; a
card given keyboard focus shows its buttons and Enter selects it; a middle-button drag pans the
grid without selecting. (The automation channel has no double click, so opening a card is not
driven here.) Screenshots are saved in the
build folder as e2e_page_grid_cards_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, active_document, run_on_xvfb, check, poll, running_program,
                            save_screenshot, settled_page, labelled, click_widget)  # noqa: E402
from canvas3_e2e import PAGES, card_rect  # noqa: E402


def card_point(state, page):
    """A point of the card's thumbnail area, clear of its badge and its buttons."""
    rect = card_rect(state, page)
    return (rect[0] + rect[2]) / 2, rect[1] + 60


def click(driver, point, modifiers=None):
    if modifiers:
        # A press and release in place with the keys held: a click with modifiers.
        driver.ok("ui.drag", {"from": point, "to": point, "steps": 1, "modifiers": modifiers})
    else:
        driver.ok("ui.click", {"x": point[0], "y": point[1]})


def selected(driver):
    return active(driver)["selected_pages"]


def range_field(driver):
    return labelled(driver, "Selected pages", "TextInput")


def type_range(driver, text, expected):
    """Types a page range into the organise panel's field and commits it with Enter."""
    field = poll("the range field", lambda: range_field(driver))[0]
    click_widget(driver, field)
    poll("the field focused", lambda: range_field(driver) and range_field(driver)[0].get("focused"))
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": text})
    driver.ok("ui.key", {"key": "Enter"})
    poll(f"pages {expected} selected", lambda: selected(driver) == expected)


def press(driver, tooltip):
    def enabled():
        found = labelled(driver, tooltip, "Button")
        return [w for w in found if w.get("enabled", True)]
    click_widget(driver, poll(tooltip, enabled)[0])


def pages_of(path):
    out = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True).stdout
    return int(out.strip() or 0)


def organise_panel(driver, program, temp):
    """Pages chosen by a typed range, rotated and deleted from the organise panel, then saved."""
    path = os.path.join(temp, "organise.pdf")
    shutil.copyfile(PAGES, path)
    os.chmod(path, 0o644)
    driver.ok("ui.open", {"path": path})
    poll("the copy shown", lambda: active_document(driver.state(), "organise.pdf"))
    driver.ok("ui.set", {"key": "organize", "value": "on"})
    poll("the organise panel", lambda: range_field(driver) and labelled(driver, "Rotate clockwise"))

    type_range(driver, "5-4, 2", [2, 4, 5])
    poll("the field rewritten", lambda: range_field(driver)[0].get("value") == "2, 4-5")
    press(driver, "Rotate clockwise")
    poll("the rotation made", lambda: active_document(driver.state(), "organise.pdf")["dirty"])
    type_range(driver, "7", [7])
    save_screenshot(driver, program, "e2e_page_grid_cards_organise_panel.png")
    press(driver, "Delete pages (Delete)")
    poll("one page fewer", lambda: active_document(driver.state(), "organise.pdf")["pages"] == 10)
    driver.ok("ui.command", {"id": "file.save"})
    poll("saved", lambda: not active_document(driver.state(), "organise.pdf")["dirty"])

    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode in (0, 3),
          "qpdf --check fails on the saved file")
    check(pages_of(path) == 10, f"pages saved: {pages_of(path)}")
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "10", path], capture_output=True,
                          text=True).stdout
    turned = [int(line.split()[1]) for line in info.splitlines()
              if line.startswith("Page") and line.split()[-1] == "90" and "rot:" in line]
    check(turned == [2, 4, 5], f"pages turned: {turned}")
    text = subprocess.run(["pdftotext", "-f", "7", "-l", "7", path, "-"], capture_output=True,
                          text=True).stdout
    check("Original page 8" in text, f"page 7 now reads: {text!r}")


def cards(driver):
    """The cards as the accessibility layer reads them, by their page label, in grid order."""
    found = driver.ok("ui.inspect", {"role": "checkbox", "query": "Page "})["widgets"]
    return [w for w in found if w.get("label", "").startswith("Page ")]


def buttons_within(driver, rect):
    found = driver.ok("ui.inspect", {"role": "button", "limit": 5000})["widgets"]
    return [w for w in found if rect[0] <= w["rect"][0] and w["rect"][2] <= rect[2]
            and rect[1] <= w["rect"][1] and w["rect"][3] <= rect[3]]


def keyboard_and_pan(driver, program):
    """Pages 1-3 are selected. The cards' read-out, a card's keyboard focus and activation, and
    a middle-button pan that moves the cards and selects nothing."""
    shown = poll("the cards read out", lambda: len(cards(driver)) >= 5 and cards(driver))
    check([c.get("toggled") for c in shown[:5]] == ["true", "true", "true", "false", "false"],
          f"the cards' checked states: {shown[:5]}")
    # Page 5's card: neither selected nor current nor under the pointer, once focused shows its
    # buttons; Enter then selects it alone and makes it current.
    state = active(driver)
    driver.ok("ui.move", {"x": state["viewport"][0] + 2, "y": state["viewport"][3] - 2})
    fifth = shown[4]
    check(not buttons_within(driver, fifth["rect"]), "page 5's buttons shown before its focus")
    driver.ok("ui.focus", {"id": fifth["id"]})
    poll("page 5's buttons on its focus", lambda: buttons_within(driver, fifth["rect"]))
    driver.ok("ui.key", {"key": "Enter"})
    poll("page 5 selected from the keyboard", lambda: selected(driver) == [5])
    check(active(driver)["page"] == 5, f"current page: {active(driver)['page']}")

    # A middle-button drag up by 120 points: the cards follow the pointer; no click happens.
    before = cards(driver)[0]["rect"]
    start = card_point(state, 1)
    driver.ok("ui.drag", {"from": start, "to": [start[0], start[1] - 120], "button": "middle",
                          "steps": 6})
    poll("the grid panned", lambda: abs(cards(driver)[0]["rect"][1] - (before[1] - 120)) <= 1.5)
    check(selected(driver) == [5], f"a pan selected pages: {selected(driver)}")
    save_screenshot(driver, program, "e2e_page_grid_cards_panned.png")


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(PAGES)})
        poll("the first page", lambda: settled_page(driver))
        driver.ok("ui.set", {"key": "organize", "value": "on"})
        poll("the grid's thumbnails", lambda: active(driver)["organize"]
             and active(driver)["raster_memory"]["thumbnail_count"] >= 3)
        state = active(driver)

        # A card's click: that page alone, and current.
        click(driver, card_point(state, 1))
        poll("page 2 selected alone", lambda: selected(driver) == [2])
        check(active(driver)["page"] == 2, f"current page: {active(driver)['page']}")

        # Every card has its badge, named after the page's label, also where nothing hovers.
        boxes = driver.ok("ui.inspect", {"role": "checkbox", "query": "Select page"})["widgets"]
        check(len(boxes) >= 3 and all(b.get("label", "").startswith("Select page ") for b in boxes),
              f"badges: {boxes}")
        card = card_rect(state, 2)
        box = next((b for b in boxes if card[0] <= b["rect"][0] <= card[2]
                    and card[1] <= b["rect"][1] <= card[3]), None)
        check(box is not None and box.get("toggled") == "false", f"the third card's badge: {box}")
        rect = box["rect"]
        click(driver, ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2))
        poll("pages 2 and 3 selected", lambda: selected(driver) == [2, 3])
        check(active(driver)["page"] == 3, "the badge's page becomes current")
        save_screenshot(driver, program, "e2e_page_grid_cards_badge.png")

        # Shift-clicks measure from the badge's page (the anchor), and leave it there.
        click(driver, card_point(active(driver), 4), ["shift"])
        poll("pages 3 to 5", lambda: selected(driver) == [3, 4, 5])
        click(driver, card_point(active(driver), 0), ["shift"])
        poll("pages 1 to 3", lambda: selected(driver) == [1, 2, 3])
        keyboard_and_pan(driver, program)

        # Back in the page view, the last chosen page is the current one.
        driver.ok("ui.set", {"key": "organize", "value": "off"})
        poll("the page view on page 5",
             lambda: not active(driver)["organize"] and active(driver)["page"] == 5)
        organise_panel(driver, program, temp)
        driver.ok("ui.quit")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("page_grid_cards", ("Xvfb", "qpdf", "pdfinfo", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
