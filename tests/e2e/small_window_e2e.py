#!/usr/bin/env python3
"""A window of 1024 x 700 points keeps every side-panel page in reach, driven through the
automation socket under a private X server.

Run by CTest from the repository root: small_window_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. The rail has no room for all its pages above the view
controls: the pages that do not fit are offered from a "More panels" button, and picking one
there opens it. Saves screenshots of the rail and of its menu.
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


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1024, "height": 700})
        poll("the small window", lambda: driver.state()["window"]["width"] == 1024)
        driver.ok("ui.open", {"path": DOCUMENT})
        poll("the page", lambda: first_page_ready(driver))
        rail_reaches_every_page(driver, program)

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("small_window", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
