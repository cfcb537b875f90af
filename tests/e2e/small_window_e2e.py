#!/usr/bin/env python3
"""A window of 1024 x 700 points keeps every side-panel page in reach, driven through the
automation socket under a private X server.

Run by CTest from the repository root: small_window_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. The rail has no room for all its pages above the view
controls: the pages that do not fit are offered from a "More panels" button, and picking one
there opens it. The side panels give way to the page: at 1024 points the page has at least half
the width, the tools panel standing as a rail whose tab opens it again (the inspector then takes
its turn as the rail), and at 1440 x 900 both panels are back at their widths. Saves screenshots
of the rail, its menu and the panels at both sizes.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, run_on_xvfb, CORPUS, check, click_widget,  # noqa: E402
                            first_page_ready, labelled, poll, running_program, save_screenshot)

DOCUMENT = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
RAIL = ("Comments", "Bookmarks", "Page thumbnails", "Form fields", "Layers", "Attachments",
        "Signatures", "Tags")


def rail_reaches_every_page(driver, program):
    more = poll("the More panels button", lambda: labelled(driver, "More panels", "button"))
    on_rail = [label for label in RAIL if labelled(driver, label, "button")]
    check(on_rail and on_rail == list(RAIL[:len(on_rail)]) and len(on_rail) < len(RAIL),
          f"rail buttons beside More panels: {on_rail}")
    box = driver.ok("ui.inspect", {"query": "1", "role": "input"})["widgets"]
    bottom = more[0]["rect"][3]
    check(all(bottom <= w["rect"][1] for w in box if w["rect"][0] > more[0]["rect"][0] - 10),
          "the More panels button reaches into the page field")
    save_screenshot(driver, program, "e2e_small_window_rail.png")

    for label in RAIL[len(on_rail):]:
        click_widget(driver, labelled(driver, "More panels", "button")[0])
        entry = poll(f"{label} in the menu", lambda: labelled(driver, label, "menuitem"))
        if label == RAIL[-1]:
            save_screenshot(driver, program, "e2e_small_window_more_panels.png")
        click_widget(driver, entry[0])
        clicked = [time.monotonic()]

        def shown(label=label):
            # A click a busy machine did not take, after a second's grace: the entry is still
            # listed, or the menu closed without choosing; open it again if need be and pick
            # the entry once more.
            if driver.state().get("right_panel") == label:
                return True
            if time.monotonic() - clicked[0] < 1:
                return False
            entry = labelled(driver, label, "menuitem")
            click_widget(driver, entry[0] if entry else
                         labelled(driver, "More panels", "button")[0])
            clicked[0] = time.monotonic()
            return False

        poll(f"the {label} panel", shown)
        poll(f"the menu closed after picking {label}",
             lambda: not labelled(driver, label, "menuitem"))


def tab(driver, label):
    found = [w for w in labelled(driver, label, "Tab") if w.get("rect")]
    check(found, f"no {label} tab")
    return found[0]["rect"]


def page_edges(driver):
    """The document view's left edge and the splitter at its right."""
    left = [w for w in labelled(driver, "Document", "Group") if w.get("rect")][0]["rect"][0]
    right = [w["rect"][0] for w in labelled(driver, "Resize panels", "Splitter")
             if w["rect"][0] > left]
    return left, min(right)


def upright(rect):
    return rect[2] - rect[0] <= 32 and rect[3] - rect[1] > rect[2] - rect[0]


def panels_give_way(driver, program):
    width = driver.state()["window"]["width"]
    left, right = poll("a page of half the width", lambda: (
        lambda e: e if e[1] - e[0] >= width / 2 else None)(page_edges(driver)))
    check(upright(tab(driver, "Tools")), f"the tools panel is not a rail: {tab(driver, 'Tools')}")
    save_screenshot(driver, program, "e2e_small_window_panels_1024.png")
    # Its rail's tab opens the tools panel; the inspector gives way instead.
    click_widget(driver, labelled(driver, "Tools", "Tab")[0])
    poll("the tools panel open", lambda: not upright(tab(driver, "Tools")))
    poll("the inspector as the rail", lambda: upright(tab(driver, "Inspector")))
    left, right = page_edges(driver)
    check(right - left >= width / 2, f"page {right - left} of {width} with the tools open")
    save_screenshot(driver, program, "e2e_small_window_tools_opened.png")

    driver.ok("ui.resize", {"width": 1440, "height": 900})
    poll("the wide window", lambda: driver.state()["window"]["width"] == 1440)
    poll("both panels back", lambda: not upright(tab(driver, "Tools"))
         and not upright(tab(driver, "Inspector")))
    # Each splitter's centre, 4 points wide right after the panel or page before it.
    splitters = sorted((w["rect"][0] + w["rect"][2]) / 2
                       for w in labelled(driver, "Resize panels", "Splitter"))
    check(abs(splitters[0] - 274) <= 2 and abs(1440 - 48 - 330 - 2 - splitters[-1]) <= 2,
          f"the panels are not back at 272 and 330: splitters at {splitters}")
    save_screenshot(driver, program, "e2e_small_window_panels_1440.png")


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1024, "height": 700})
        poll("the small window", lambda: driver.state()["window"]["width"] == 1024)
        driver.ok("ui.open", {"path": DOCUMENT})
        poll("the page", lambda: first_page_ready(driver))
        rail_reaches_every_page(driver, program)
        panels_give_way(driver, program)

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("small_window", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
