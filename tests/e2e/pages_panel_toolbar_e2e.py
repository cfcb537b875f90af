#!/usr/bin/env python3
"""The Pages panel's operations stay in place while its page list scrolls, driven through the
automation socket under a private X server.

Run by CTest from the repository root: pages_panel_toolbar_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or the shared corpus is missing. Shows the Pages panel of an eleven-page document,
goes to the last page so that the list scrolls to its row, and checks that "Rotate clockwise"
has not moved: a click on it rotates the page and opens no Split dialog. Saves a screenshot
before and after the list scrolled.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, run_on_xvfb, CORPUS, check, labelled,  # noqa: E402
                            poll, running_program, save_screenshot)

ELEVEN = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def rotate_button(driver):
    found = labelled(driver, "Rotate clockwise", "Button")
    return found[0] if found else None


def row(driver, n):
    found = labelled(driver, f"Page {n}")
    return found[0] if found else None


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1280, "height": 720})
        driver.ok("ui.open", {"path": ELEVEN})
        poll("the document", lambda: driver.state()["documents"])
        driver.ok("ui.set", {"key": "panel", "value": "pages"})
        before = poll("the panel's rotate button", lambda: rotate_button(driver))
        first = poll("the first page's row", lambda: row(driver, 1))
        save_screenshot(driver, program, "e2e_pages_panel_top.png")

        driver.ok("ui.set", {"key": "page", "value": "11"})
        last = poll("the last page's row in view",
                    lambda: (lambda r: r if r and r["rect"][3] < first["rect"][3] + 2000 and
                             r["rect"][1] < 720 else None)(row(driver, 11)))
        poll("the list scrolled", lambda: row(driver, 1) is None or
             row(driver, 1)["rect"][1] < first["rect"][1])
        after = rotate_button(driver)
        save_screenshot(driver, program, "e2e_pages_panel_scrolled.png")
        check(after is not None and after["rect"] == before["rect"],
              f"the rotate button moved with the list: {before['rect']} -> "
              f"{after and after['rect']} (last row at {last['rect']})")

        r = after["rect"]
        driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})
        poll("the rotated page", lambda: driver.state()["documents"][0]["dirty"])
        check(driver.state()["dialog"] is None, f"a dialog opened: {driver.state()['dialog']}")

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("pages_panel_toolbar", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
