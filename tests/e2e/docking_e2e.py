#!/usr/bin/env python3
"""Arranges the panels of the real program with the pointer and the keyboard.

Run by CTest from the repository root: docking_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb is
not installed. Rectangles come from ui.inspect; results are read back with ui.state.
"""

import os
import sys

from automation_e2e import (TEXT_PAGE, active_document, check, poll, run_on_xvfb, running_program,
                            save_screenshot)


def widgets(driver, role, label):
    found = driver.ok("ui.inspect", {"role": role, "query": label})["widgets"]
    return [w for w in found if w.get("label") == label and w.get("rect")]


def centre(rect):
    return [(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2]


def splitters(driver):
    """The "Resize panels" strips, left to right."""
    return sorted(widgets(driver, "Splitter", "Resize panels"), key=lambda w: w["rect"][0])


def tab(driver, label):
    found = widgets(driver, "Tab", label)
    check(len(found) == 1, f"one {label} tab expected: {found}")
    return found[0]


def document_view(driver):
    """The document view's area: a group of its own, without a header."""
    found = widgets(driver, "Group", "Document")
    check(len(found) == 1, f"one document view expected: {found}")
    return found[0]


def root_size(driver):
    return driver.state()["docking"]["layout"]["root"]["Split"]["size"]


def document_group(driver):
    """The document view's group: from its top down to the window's bottom, across to the
    inspector's splitter."""
    document = document_view(driver)["rect"]
    right = splitters(driver)[-1]["rect"][0]
    bottom = driver.state()["window"]["height"]
    return [document[0], document[1], right, bottom]


def drag(driver, start, end, **extra):
    params = {"from": start, "to": end, "steps": 8}
    params.update(extra)
    driver.ok("ui.drag", params)


def reset(driver):
    driver.ok("ui.dock.reset")
    return driver.state()["docking"]


def check_splitter(driver, program):
    start = root_size(driver)
    check(start == {"FixedFirst": 272.0}, f"root split at start: {start}")
    strip = splitters(driver)[0]
    at = centre(strip["rect"])
    drag(driver, at, [at[0] + 50, at[1]])
    poll("the wider tools panel", lambda: root_size(driver) == {"FixedFirst": 322.0})
    save_screenshot(driver, program, "e2e_dock_area_resized.png")

    # The keyboard moves a focused splitter one step of 8 points per press.
    strip = splitters(driver)[0]
    driver.ok("ui.focus", {"id": strip["id"]})
    driver.ok("ui.key", {"key": "ArrowLeft"})
    poll("the splitter moved by the keyboard", lambda: root_size(driver) == {"FixedFirst": 314.0})


def check_tab_drops(driver, program):
    start = reset(driver)
    # What the same move asks for through the panel operations, to compare the drop with.
    wanted = driver.ok("ui.dock", {"operation": "move", "panel": "tools", "target": "canvas",
                                   "zone": "left"})["docking"]
    check(reset(driver) == start, "reset after the trial move")

    group = document_group(driver)
    left_quarter = [group[0] + (group[2] - group[0]) * 0.1, (group[1] + group[3]) / 2]
    tools = centre(tab(driver, "Tools")["rect"])

    # Escape before the release ends the drag with nothing changed.
    drag(driver, tools, left_quarter, key="Escape")
    check(driver.state()["docking"] == start, "Escape during a drag changed the layout")

    drag(driver, tools, left_quarter)
    poll("the tools panel docked left of the document",
         lambda: driver.state()["docking"] == wanted)
    check(driver.state()["tools_side"] == "left", "tools side after the drop")
    save_screenshot(driver, program, "e2e_dock_area_left.png")

    # The middle of the document view takes no tabs: the panel floats at the pointer minus the
    # grab offset.
    reset(driver)
    group = document_group(driver)
    tools_rect = tab(driver, "Tools")["rect"]
    press = centre(tools_rect)
    middle = [(group[0] + group[2]) / 2, (group[1] + group[3]) / 2]
    drag(driver, press, middle)
    layout = poll("a floating tools panel",
                  lambda: driver.state()["docking"]["layout"]["floating"])[0]
    check(layout["panels"] == ["tools"], f"floating window: {layout}")
    x, y, width, height = layout["rect"]
    # The tools group's corner is its tab's; the window keeps the group's size and stays on the
    # screen.
    grab = [press[0] - tools_rect[0], press[1] - tools_rect[1]]
    window = driver.state()["window"]
    want_x = min(max(middle[0] - grab[0], 0), window["width"] - width)
    want_y = min(max(middle[1] - grab[1], 0), window["height"] - height)
    check(width == 272 and abs(x - want_x) < 1.5 and abs(y - want_y) < 1.5,
          f"floating window at {layout['rect']}, pointer {middle}, grab offset {grab}")
    save_screenshot(driver, program, "e2e_dock_area_floating.png")

    # Its grip, focused, widens it by 8 points per Right press.
    grip = widgets(driver, "Splitter", "Resize panel window")
    check(len(grip) == 1, f"one window grip expected: {grip}")
    driver.ok("ui.focus", {"id": grip[0]["id"]})
    for _ in range(3):
        driver.ok("ui.key", {"key": "ArrowRight"})
    poll("the wider floating window",
         lambda: driver.state()["docking"]["layout"]["floating"][0]["rect"][2] == width + 24)
    check_later_tab_floats(driver, program)
    reset(driver)


def check_later_tab_floats(driver, program):
    """A tab after another, dragged off, floats where its group lay relative to the pointer:
    the grab is measured from the group's corner (its first tab's), not from the pressed tab."""
    reset(driver)
    driver.ok("ui.dock", {"operation": "move", "panel": "inspector", "target": "tools",
                          "zone": "center"})
    poll("the inspector beside the tools tab",
         lambda: widgets(driver, "Tab", "Inspector") and
         widgets(driver, "Tab", "Inspector")[0]["rect"][1] == tab(driver, "Tools")["rect"][1])
    corner = tab(driver, "Tools")["rect"]
    inspector = tab(driver, "Inspector")["rect"]
    check(inspector[0] > corner[0], f"inspector tab {inspector} after tools tab {corner}")
    # With the inspector gone from the right the document view reaches the window's edge.
    press = centre(inspector)
    middle = centre(document_view(driver)["rect"])
    drag(driver, press, middle)
    layout = poll("a floating inspector",
                  lambda: driver.state()["docking"]["layout"]["floating"])[0]
    check(layout["panels"] == ["inspector"], f"floating window: {layout}")
    x, y, width, height = layout["rect"]
    grab = [press[0] - corner[0], press[1] - corner[1]]
    window = driver.state()["window"]
    want_x = min(max(middle[0] - grab[0], 0), window["width"] - width)
    want_y = min(max(middle[1] - grab[1], 0), window["height"] - height)
    check(abs(x - want_x) < 1.5 and abs(y - want_y) < 1.5,
          f"floating window at {layout['rect']}, pointer {middle}, grab offset {grab}")
    save_screenshot(driver, program, "e2e_dock_area_later_tab_floating.png")


def run(program, temp, display):
    with running_program(program, temp, display) as (_, driver):
        # Wide enough that the side panels keep the widths they are given (a narrower window
        # narrows them for the page).
        driver.ok("ui.resize", {"width": 1440, "height": 800})
        poll("the window size", lambda: driver.state()["window"]["width"] == 1440)
        save_screenshot(driver, program, "e2e_dock_area_home.png")
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        poll("the document's tab",
             lambda: active_document(driver.state(), "type1-embedded-latex.pdf"))
        poll("the document view", lambda: widgets(driver, "Group", "Document"))
        save_screenshot(driver, program, "e2e_dock_area_default.png")

        check_splitter(driver, program)
        check_tab_drops(driver, program)

        driver.ok("ui.command", {"id": "view.theme.dark"})
        poll("the dark theme", lambda: driver.state()["theme"] == "Dark")
        save_screenshot(driver, program, "e2e_dock_area_dark.png")


def main():
    return run_on_xvfb("docking", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
