#!/usr/bin/env python3
"""The tool chosen for one document tab stays with that tab, driven through the automation socket
under a private X server.

Run by CTest from the repository root: tab_tool_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Arms the signing tool in one document, brings the other document's
tab to the front and clicks its page: the plain tool answers there and no dialog opens; the
first tab gets its signing tool back. Saves a screenshot of each tab.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, run_on_xvfb, CORPUS, check, poll,  # noqa: E402
                            running_program, save_screenshot)

FIRST = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
SECOND = os.path.join(CORPUS, "pages", "boxes.pdf")


def front(driver):
    return [d["name"] for d in driver.state()["documents"] if d["active"]]


def page_shown(driver):
    active = driver.state()["active"]
    return active and active.get("pages_on_screen") and active["pages_on_screen"][0]


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": FIRST})
        poll("the first document", lambda: front(driver) == ["type1-embedded-latex.pdf"])
        driver.ok("ui.open", {"path": SECOND})
        poll("the second document", lambda: front(driver) == ["boxes.pdf"])
        poll("its page", lambda: page_shown(driver))

        driver.ok("ui.command", {"id": "sign.digital"})
        poll("the signing tool", lambda: driver.state()["quick_tool"] == "sign")
        save_screenshot(driver, program, "e2e_tab_tool_armed.png")

        driver.ok("ui.command", {"id": "view.previous_tab"})
        poll("the first tab in front", lambda: front(driver) == ["type1-embedded-latex.pdf"])
        page = poll("the first tab's page", lambda: page_shown(driver))
        check(driver.state()["quick_tool"] == "select",
              f"the other tab's tool: {driver.state()['quick_tool']}")
        r = page["rect"]
        driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": r[1] + (r[3] - r[1]) * 0.6})
        driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": r[1] + (r[3] - r[1]) * 0.6})
        state = driver.state()
        check(state["dialog"] is None, f"a click on the other tab's page opened {state['dialog']}")
        check(state["quick_tool"] == "select", f"tool after the click: {state['quick_tool']}")
        save_screenshot(driver, program, "e2e_tab_tool_other_tab.png")

        driver.ok("ui.command", {"id": "view.next_tab"})
        poll("the second tab in front", lambda: front(driver) == ["boxes.pdf"])
        poll("its signing tool back", lambda: driver.state()["quick_tool"] == "sign")

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("tab_tool", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
