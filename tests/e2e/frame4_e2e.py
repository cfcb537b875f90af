#!/usr/bin/env python3
"""Dock tabs, Arabic titles, the home cards and the page view's floating frames, end to end.

Run by CTest from the repository root: frame4_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. A document with an Arabic name shows its joined name in its tab;
closing it leaves a recent-file card on the home tab; a dock tab's context menu offers only what
its panel allows, and "Float panel" makes a floating group with a grip; the tool palette floats
over the pages and the clean-up panel sits at the view's top-right corner. Screenshots are saved
in the build folder as e2e_frame4_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, run_on_xvfb, CORPUS, WAIT, Driver, check, poll,
                            program_environment,
                            save_screenshot, labelled)  # noqa: E402

SAMPLE = os.path.join(CORPUS, "structure", "minimal.pdf")
# "Hello" in Arabic: five letters that join into one word.
ARABIC = "مرحبا"


def click(driver, widget, button=None):
    r = widget["rect"]
    params = {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2}
    if button:
        params["button"] = button
    driver.ok("ui.click", params)


def dock_menu(driver, program):
    tools = poll("the Tools dock tab", lambda: labelled(driver, "Tools", "Tab"))
    click(driver, tools[0], "right")
    poll("the tab's context menu", lambda: labelled(driver, "Float panel"))
    check(labelled(driver, "Move to group"), "no Move to group in the tab menu")
    settle(driver, 0.2)
    save_screenshot(driver, program, "e2e_frame4_dock_menu.png")
    click(driver, labelled(driver, "Float panel")[0])
    floating = poll("a floating tools panel",
                    lambda: driver.state()["docking"]["layout"]["floating"])
    check(floating[0]["panels"] == ["tools"], f"floating window: {floating}")
    # The floating group's header starts with its grip.
    poll("the floating group's grip", lambda: labelled(driver, "Move to group", "Button"))
    # Lifted down and right of the column it left, shortened rather than pushed back up: the
    # document view's top stays clear. The home tab keeps its own margins under it.
    _, y, _, _ = floating[0]["rect"]
    document = labelled(driver, "Document", "Group")
    check(document and y >= document[0]["rect"][1] + 20,
          f"floating window at {floating[0]['rect']} over the document view's top {document}")
    welcome = poll("the home tab's heading", lambda: labelled(driver, "Welcome to Quib Pro"))
    check(abs(welcome[0]["rect"][0] - (document[0]["rect"][0] + 36)) <= 1,
          f"home heading at {welcome[0]['rect']}, not 36 points into the tab {document[0]['rect']}")
    settle(driver, 0.2)
    save_screenshot(driver, program, "e2e_frame4_floating.png")
    driver.ok("ui.dock.reset")
    poll("the docked layout again", lambda: not driver.state()["docking"]["layout"]["floating"])


def floating_frames(driver, program):
    viewport = poll("the page view", lambda: (driver.state().get("active") or {}).get("viewport"))
    # The palette's buttons float over the view's top-left corner.
    poll("the tool palette", lambda: [w for w in driver.ok("ui.inspect")["widgets"]
                                      if w.get("rect") and viewport[0] < w["rect"][0] < viewport[0] + 40
                                      and viewport[1] < w["rect"][1] < viewport[1] + 40])
    settle(driver)
    save_screenshot(driver, program, "e2e_frame4_palette.png")
    driver.ok("ui.set", {"key": "quick", "value": "enhance-camera"})
    viewport = driver.state()["active"]["viewport"]
    # The tools panel lists a command of the same name; the panel's button lies over the pages.
    enhance = poll("the clean-up panel", lambda: [w for w in labelled(driver, "Enhance page")
                                                  if w["rect"][0] >= viewport[0]])
    # Pinned to the view's top-right corner, not its middle.
    check(enhance[0]["rect"][2] > (viewport[0] + viewport[2]) / 2,
          f"clean-up panel at {enhance[0]['rect']}, view {viewport}")
    settle(driver)
    save_screenshot(driver, program, "e2e_frame4_cleanup.png")
    click(driver, [w for w in labelled(driver, "Cancel") if w["rect"][0] >= viewport[0]][0])
    poll("the camera tool left", lambda: driver.state().get("quick_tool") != "enhance-camera")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    arabic = os.path.join(work, ARABIC + ".pdf")
    shutil.copyfile(SAMPLE, arabic)
    env, control = program_environment(temp, display, FOLIONIX_SYSTEM_FONTS="1")
    log = open(os.path.join(temp, "program.log"), "w")
    app = subprocess.Popen([program, "--control", control], env=env, stdout=log, stderr=log)
    try:
        poll("the automation socket", lambda: os.path.exists(control) or app.poll() is not None)
        check(app.poll() is None, "the program ended before opening its socket")
        driver = Driver(control)
        dock_menu(driver, program)

        driver.ok("ui.open", {"path": arabic})
        tabs = lambda: [w.get("label") or "" for w in driver.ok("ui.inspect", {"role": "Tab"})["widgets"]]
        poll("the Arabic tab", lambda: any(ARABIC in label for label in tabs()))
        settle(driver)
        save_screenshot(driver, program, "e2e_frame4_arabic_tab.png")
        floating_frames(driver, program)

        driver.ok("ui.command", {"id": "file.close"})
        card = poll("the recent file's card on the home tab",
                    lambda: [w for w in driver.ok("ui.inspect", {"role": "Button"})["widgets"]
                             if ARABIC in (w.get("label") or "")])
        settle(driver)
        save_screenshot(driver, program, "e2e_frame4_home.png")
        click(driver, card[0])
        poll("the document again", lambda: any(ARABIC in label for label in tabs()))
    finally:
        if app.poll() is None:
            app.terminate()
            app.wait(timeout=WAIT)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("frame4", ("Xvfb",), True, run))
