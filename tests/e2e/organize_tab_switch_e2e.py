#!/usr/bin/env python3
"""Leaving a tab that shows the page grid for one that does not: the tools panel leaves the
organise tools for the group of the workspace mode, or for the list of all tools. Then the
organise panel's own header: Close leaves the grid for the mode's group with the tools panel still
shown, Back for the list of all tools in the All tools mode.

Run by CTest from the repository root: organize_tab_switch_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or the shared corpus is missing. Screenshots are saved in the build folder as
e2e_organize_tab_switch_*.png.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, TEXT_PAGE, active, check, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page)

SECOND = os.path.join(CORPUS, "forms", "field-types.pdf")


def open_document(driver, path):
    driver.ok("ui.open", {"path": os.path.abspath(path)})
    poll("the page's picture",
         lambda: (a := active(driver)) and a.get("pages_on_screen")
         and os.path.basename(path) in json.dumps(driver.state()["documents"]))
    poll("the settled page", lambda: settled_page(driver))


def click_tab(driver, path):
    name = os.path.basename(path)
    tabs = [w for w in driver.ok("ui.inspect", {"role": "Tab"})["widgets"]
            if name in (w.get("label") or "") and w.get("rect")]
    check(tabs, f"a tab for {name}")
    x0, y0, x1, y1 = tabs[0]["rect"]
    driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})
    poll(f"{name} in front", lambda: [d["name"] for d in driver.state()["documents"]
                                      if d["active"]] == [name])


def organise_labels(driver):
    return [w for w in driver.ok("ui.inspect", {"query": "Organize pages"})["widgets"]
            if w.get("label") == "Organize pages"]


def header_button(driver, label):
    """The button `label` on the row of the organise panel's "Back to all tools"."""
    def found():
        back = [w for w in driver.ok("ui.inspect", {"query": "Back to all tools"})["widgets"]
                if w.get("label") == "Back to all tools" and w.get("role") == "Button"]
        if not back:
            return None
        middle = (back[0]["rect"][1] + back[0]["rect"][3]) / 2
        return [w for w in driver.ok("ui.inspect", {"query": label})["widgets"]
                if w.get("label") == label and w.get("role") == "Button"
                and w["rect"][1] <= middle <= w["rect"][3]]
    widget = poll(f"the organise header's {label}", found)[0]
    x0, y0, x1, y1 = widget["rect"]
    driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})


def organise_header(driver, program):
    for label, wanted, mode in [("Close panel", 'Tool("edit")', "edit"),
                                ("Back to all tools", "AllTools", "all")]:
        driver.ok("ui.set", {"key": "mode", "value": "edit"})
        driver.ok("ui.set", {"key": "tool", "value": "organize"})
        poll("the page grid", lambda: active(driver)["organize"])
        header_button(driver, label)
        poll(f"{label}: the grid left", lambda: not active(driver)["organize"])
        state = driver.state()
        check(state["left_panel"] == wanted and state["mode"].lower().startswith(mode),
              f"{label}: tools panel {state['left_panel']}, mode {state['mode']}")
    save_screenshot(driver, program, "e2e_organize_tab_switch_back.png")


def run(program, temp, display):
    with running_program(program, temp, display) as (_, driver):
        open_document(driver, TEXT_PAGE)
        open_document(driver, SECOND)
        cases = [("all", "AllTools"), ("edit", 'Tool("edit")'), ("convert", 'Tool("export")')]
        for mode, wanted in cases:
            driver.ok("ui.set", {"key": "mode", "value": mode})
            driver.ok("ui.set", {"key": "tool", "value": "organize"})
            poll("the page grid", lambda: active(driver)["organize"])
            check(driver.state()["left_panel"] == 'Tool("organize")',
                  f"tools panel on the grid: {driver.state()['left_panel']}")
            click_tab(driver, TEXT_PAGE)
            poll(f"the tools panel at {wanted} ({mode})",
                 lambda: driver.state()["left_panel"] == wanted)
            check(not active(driver)["organize"], "the other tab shows its pages")
            if mode == "all":
                save_screenshot(driver, program, "e2e_organize_tab_switch_all.png")
            # The grid's tab keeps its grid, and its panel is the panel the user left it with.
            click_tab(driver, SECOND)
            poll("the grid's tab with its grid", lambda: active(driver)["organize"])
            driver.ok("ui.set", {"key": "organize", "value": "off"})
            poll("the page view", lambda: not active(driver)["organize"])
        organise_header(driver, program)


def main():
    return run_on_xvfb("organize_tab_switch", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
