#!/usr/bin/env python3
"""Push buttons that open a web address ask first, in the real window under Xvfb.

Run by CTest from the repository root: link_buttons_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. On tests/data/forms/link-buttons.pdf, a click on the button with a URI action
and on the one whose script calls app.launchURL each brings up "Open this web page?" with the
button's address; "Open link" hands exactly that address to the opener (xdg-open), Cancel hands nothing.
The prompt is saved in the build folder as e2e_link_buttons_prompt.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, page_to_screen, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "link-buttons.pdf")


def buttons(driver, label):
    found = driver.ok("ui.inspect", {"query": label, "role": "button"})["widgets"]
    return [w for w in found if w.get("label") == label]


def browser_calls(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().split()


def run(program, temp, display):
    # The window hands addresses to xdg-open: a stand-in first on the PATH writes them down.
    opened = os.path.join(temp, "browser-started")
    bin_dir = os.path.join(temp, "bin")
    os.makedirs(bin_dir)
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\necho \"$@\" >> {opened}\n")
    os.chmod(opener, 0o755)
    path = bin_dir + os.pathsep + os.environ.get("PATH", "")
    with running_program(program, temp, display, PATH=path) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(FORM)})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        # (button centre x in points, address, answer)
        for x, address, answer in ((140, "https://example.org/site", "Open link"),
                                   (300, "https://example.org/help", "Cancel")):
            at = page_to_screen(page, x, 605)
            driver.ok("ui.click", {"x": at[0], "y": at[1]})
            poll(f"the prompt for {address}", lambda: buttons(driver, "Open link"))
            shown = driver.ok("ui.inspect", {"query": address})["widgets"]
            check(shown, f"the prompt doesn't show {address}")
            if answer == "Open link":
                save_screenshot(driver, program, "e2e_link_buttons_prompt.png")
            check(address not in browser_calls(opened), "the browser started without consent")
            driver.ok("ui.click", {"label": answer})
            poll("the prompt closed", lambda: not buttons(driver, "Open link"))
            if answer == "Open link":
                poll("the browser", lambda: address in browser_calls(opened))
        check(browser_calls(opened) == ["https://example.org/site"],
              f"the browser got {browser_calls(opened)}")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("link_buttons", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
