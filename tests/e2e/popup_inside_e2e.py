#!/usr/bin/env python3
"""Menus and pop-ups opened near the window's right edge stay inside it, under Xvfb.

Run by CTest from the repository root: popup_inside_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. The Comments panel's "More options" and "Filter comments"
pop-ups open beside the window's right edge; every row they show lies inside the 1440-point wide
window. So do a selected card's "More" menu, its "Set status" submenu, and the pop-ups of a
window narrowed to 1024 points. Screenshots are saved in the build folder as
e2e_popup_inside_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, check, click_widget, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, wait_for)

COMMENTED = os.path.join(CORPUS, "forms", "form-fields-and-annotations.pdf")
WINDOW_WIDTH = 1440


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def popup_rows(driver, button):
    before = {(w.get("label"), w.get("role")) for w in widgets(driver)}
    driver.ok("ui.click", {"label": button})
    rows = poll(f"the {button} pop-up", lambda: [
        w for w in widgets(driver) if (w.get("label"), w.get("role")) not in before
        and w.get("rect")])
    settle(driver)  # a frame or two for the pop-up to settle where it stays
    return [w for w in widgets(driver) if (w.get("label"), w.get("role")) not in before
            and w.get("rect")] or rows


def outside(rows, width):
    return [(w.get("label"), w["rect"]) for w in rows if w["rect"][2] > width or w["rect"][0] < 0]


def closed(driver, label):
    driver.ok("ui.key", {"key": "Escape"})
    poll(f"{label} closed", lambda: not labelled(driver, label, "MenuItem"))


def card_menus(driver, program, width, shot):
    card = poll("a card", lambda: [w for w in widgets(driver) if w.get("role") == "ListItem"
                                   and ": " in w.get("label", "")])
    click_widget(driver, card[0])
    poll("the card's More button", lambda: labelled(driver, "More", "Button"))
    rows = popup_rows(driver, "More")
    save_screenshot(driver, program, f"e2e_popup_inside_{shot}_card.png")
    check(not outside(rows, width), f"card menu: rows past the window's edge: {outside(rows, width)}")
    status = poll("Set status", lambda: labelled(driver, "Set status"))
    before = {(w.get("label"), w.get("role")) for w in widgets(driver)}
    driver.ok("ui.move", {"x": (status[0]["rect"][0] + status[0]["rect"][2]) / 2,
                          "y": (status[0]["rect"][1] + status[0]["rect"][3]) / 2})
    poll("the status submenu", lambda: labelled(driver, "Accepted", "MenuItem"))
    settle(driver)
    rows = [w for w in widgets(driver) if (w.get("label"), w.get("role")) not in before
            and w.get("rect")]
    save_screenshot(driver, program, f"e2e_popup_inside_{shot}_status.png")
    check(not outside(rows, width), f"status submenu: rows past the edge: {outside(rows, width)}")
    driver.ok("ui.key", {"key": "Escape"})
    settle(driver, 0.2)
    closed(driver, "Set status")


def header_popups(driver, program, width, shot):
    for button, name in (("More options", "more"), ("Filter comments", "filter")):
        rows = popup_rows(driver, button)
        save_screenshot(driver, program, f"e2e_popup_inside_{shot}{name}.png")
        check(not outside(rows, width), f"{button}: rows past the window's edge: "
              f"{outside(rows, width)}")
        driver.ok("ui.key", {"key": "Escape"})
        settle(driver, 0.2)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(COMMENTED)})
        wait_for(driver, "the page", lambda a: a["pages_on_screen"])
        header_popups(driver, program, WINDOW_WIDTH, "")
        card_menus(driver, program, WINDOW_WIDTH, "wide")
        driver.ok("ui.resize", {"width": 1024, "height": 700})
        poll("the narrow window", lambda: driver.state()["window"]["width"] == 1024)
        header_popups(driver, program, 1024, "narrow_")
        card_menus(driver, program, 1024, "narrow")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("popup_inside", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
