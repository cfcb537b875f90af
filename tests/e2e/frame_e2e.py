#!/usr/bin/env python3
"""The window's title rows driven like a user: document tabs, the tab menu, command search,
the main menu, the workspace modes and the theme button.

Run by CTest from the repository root: frame_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the corpus is missing. Screenshots e2e_frame_*.png go to the build folder.
"""

import os
import sys

from automation_e2e import (settle, CORPUS, TEXT_PAGE, check, poll, run_on_xvfb, running_program,
                            save_screenshot)

DOCUMENTS = [
    TEXT_PAGE,
    os.path.join(CORPUS, "structure", "minimal.pdf"),
    os.path.join(CORPUS, "structure", "good13-strings-names.pdf"),
]
TITLE_ROW = 38  # the tab strip's height in points


def inspect(driver, **params):
    return driver.ok("ui.inspect", params)["widgets"]


def document_tabs(driver):
    """The document tabs of the title row, left to right."""
    found = [w for w in inspect(driver, role="Tab")
             if w.get("rect") and w["rect"][3] <= TITLE_ROW + 1]
    return sorted(found, key=lambda w: w["rect"][0])


def centre(rect):
    return [(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2]


def names(driver):
    return [d["name"] for d in driver.state()["documents"]]


def active_name(driver):
    active = [d["name"] for d in driver.state()["documents"] if d["active"]]
    return active[0] if active else None


def labelled(driver, label, role=None):
    params = {"query": label}
    if role:
        params["role"] = role
    return [w for w in inspect(driver, **params) if w.get("label") == label]


def check_tabs(driver, program):
    for path in DOCUMENTS:
        before = len(driver.state()["documents"])
        driver.ok("ui.open", {"path": os.path.abspath(path)})
        poll(f"the tab of {os.path.basename(path)}",
             lambda: len(driver.state()["documents"]) == before + 1)
    tabs = poll("three document tabs", lambda: len(document_tabs(driver)) == 3 and document_tabs(driver))
    check(all(t.get("selected") is not None for t in tabs), f"tabs report selection: {tabs}")
    save_screenshot(driver, program, "e2e_frame_tabs.png")

    # Switching: a click on the first tab shows its document.
    first = names(driver)[0]
    driver.ok("ui.click", {"id": document_tabs(driver)[0]["id"]})
    poll("the first tab shown", lambda: active_name(driver) == first)

    # Switching by keys: Ctrl+Tab shows the next tab, Ctrl+Shift+Tab the one before.
    second = names(driver)[1]
    driver.ok("ui.key", {"key": "Tab", "modifiers": ["ctrl"]})
    poll("the next tab by keys", lambda: active_name(driver) == second)
    driver.ok("ui.key", {"key": "Tab", "modifiers": ["ctrl", "shift"]})
    poll("the tab before by keys", lambda: active_name(driver) == first)

    # Moving: the first tab dragged past the centre of the third lands at the end.
    order = names(driver)
    tabs = document_tabs(driver)
    start, end = centre(tabs[0]["rect"]), centre(tabs[2]["rect"])
    driver.ok("ui.drag", {"from": start, "to": [end[0] + 10, end[1]], "steps": 10})
    poll("the moved tab", lambda: names(driver) == [order[1], order[2], order[0]])
    check(active_name(driver) == first, "the moved tab stays the shown one")

    # Closing by a middle click, then reopening from the tab menu.
    tabs = document_tabs(driver)
    closed = names(driver)[0]
    driver.ok("ui.click", {"x": centre(tabs[0]["rect"])[0], "y": centre(tabs[0]["rect"])[1],
                           "button": "middle"})
    poll("the middle-clicked tab closed", lambda: closed not in names(driver))
    tabs = document_tabs(driver)
    driver.ok("ui.click", {"x": centre(tabs[0]["rect"])[0], "y": centre(tabs[0]["rect"])[1],
                           "button": "right"})
    reopen = poll("the tab menu", lambda: labelled(driver, "Reopen Closed Tab", "MenuItem"))
    check(not reopen[0].get("disabled"), f"Reopen Closed Tab enabled after a close: {reopen}")
    check(labelled(driver, "Show in file manager", "MenuItem"), "Show in file manager")
    save_screenshot(driver, program, "e2e_frame_tab_menu.png")
    driver.ok("ui.click", {"id": reopen[0]["id"]})
    poll("the reopened tab", lambda: closed in names(driver))

    # Closing with the tab's own close button.
    shown = active_name(driver)
    button = poll("the close button", lambda: labelled(driver, f"Close {shown}", "Button"))
    driver.ok("ui.click", {"id": button[0]["id"]})
    poll("the closed tab", lambda: shown not in names(driver))

    # Closing by keys: Ctrl+W closes the shown tab (its document has no changes to ask about).
    shown = active_name(driver)
    driver.ok("ui.key", {"key": "W", "modifiers": ["ctrl"]})
    poll("the tab closed by keys", lambda: shown not in names(driver) and len(names(driver)) == 1)


def check_palette(driver, program):
    launcher = labelled(driver, "Find tools and commands", "Button")
    check(len(launcher) == 1, f"the launcher: {launcher}")
    driver.ok("ui.click", {"id": launcher[0]["id"]})
    poll("the palette", lambda: driver.state()["palette_open"])
    driver.ok("ui.type", {"text": "dark gray"})
    rows = poll("the matching row", lambda: labelled(driver, "Dark gray", "Button"))
    save_screenshot(driver, program, "e2e_frame_palette.png")
    driver.ok("ui.key", {"key": "Enter"})
    poll("the dark theme from the palette", lambda: driver.state()["theme_preference"] == "Dark")
    check(not driver.state()["palette_open"], "the palette closes after running a command")
    check(rows, "rows")

    # Nonsense finds nothing; Escape closes the palette.
    driver.ok("ui.command", {"id": "view.palette"})
    poll("the palette again", lambda: driver.state()["palette_open"])
    driver.ok("ui.type", {"text": "qqqxxzz"})
    poll("the empty state", lambda: labelled(driver, "No matching tools"))
    driver.ok("ui.key", {"key": "Escape"})
    poll("the palette closed", lambda: not driver.state()["palette_open"])


def check_menu_and_modes(driver, program):
    driver.ok("ui.click", {"label": "Menu"})
    poll("the main menu", lambda: labelled(driver, "File", "Menu"))
    for entry in ("Edit", "Pages", "View", "Help"):
        check(labelled(driver, entry, "Menu"), f"the {entry} menu")
    save_screenshot(driver, program, "e2e_frame_menu.png")
    # A click outside the popup closes it.
    driver.ok("ui.click", {"x": 700, "y": 500})
    poll("the main menu closed", lambda: not labelled(driver, "File", "Menu"))

    for label, mode in (("Read", "read"), ("Edit", "edit"), ("All tools", "all")):
        tab = labelled(driver, label, "Tab")
        check(len(tab) == 1, f"the {label} mode tab: {tab}")
        driver.ok("ui.click", {"id": tab[0]["id"]})
        poll(f"the {label} mode", lambda: driver.state()["mode"].lower().startswith(mode))
        selected = [w["label"] for w in inspect(driver, role="Tab")
                    if w.get("selected") and w["label"] in ("All tools", "Read", "Edit", "Convert", "E-Sign")]
        check(selected == [label], f"exactly one mode tab selected: {selected}")
        if label == "Read":
            save_screenshot(driver, program, "e2e_frame_read_mode.png")


def theme_button(driver):
    found = [w for w in inspect(driver, role="Button", query="Display theme")
             if w.get("label", "").startswith("Display theme: ")]
    check(len(found) == 1, f"the theme button: {found}")
    return found[0]


def check_theme_button(driver):
    start = driver.state()["theme_preference"]
    seen = []
    for _ in range(3):
        before = driver.state()["theme_preference"]
        driver.ok("ui.click", {"id": theme_button(driver)["id"]})
        poll("the next theme", lambda: driver.state()["theme_preference"] != before)
        seen.append(driver.state()["theme_preference"])
    check(seen[-1] == start and len(set(seen)) == 3, f"three clicks cycle the themes: {seen}")


def run(program, temp, display):
    with running_program(program, temp, display) as (_, driver):
        driver.ok("ui.resize", {"width": 1280, "height": 800})
        poll("the window size", lambda: driver.state()["window"]["width"] == 1280)
        settle(driver)
        # A first start, with no settings stored yet, draws the light theme.
        check(driver.state()["theme_preference"] == "Light", "a fresh start takes the light theme")
        save_screenshot(driver, program, "e2e_frame_home.png")

        check_tabs(driver, program)
        check_palette(driver, program)
        check_menu_and_modes(driver, program)
        check_theme_button(driver)

        # A narrow window: the tabs scroll behind arrows.
        for path in DOCUMENTS:
            driver.ok("ui.open", {"path": os.path.abspath(path)})
        driver.ok("ui.resize", {"width": 640, "height": 600})
        poll("the scroll arrows", lambda: labelled(driver, "Scroll tabs right", "Button"))
        save_screenshot(driver, program, "e2e_frame_narrow.png")


def main():
    return run_on_xvfb("frame", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
