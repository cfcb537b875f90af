#!/usr/bin/env python3
"""Reopening the last session, driven through the automation socket under a private X server.

Run by CTest from the repository root: session_reopen_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the corpus is missing. The first run turns the reopening on in Preferences, opens two
documents and leaves the second on its seventh page; the second run must show both again, the
second in front on that page.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb,  # noqa: E402
                            save_screenshot)
from preferences_e2e import Program, scroll_to_end  # noqa: E402

FIRST = os.path.abspath(os.path.join(CORPUS, "forms", "field-types.pdf"))
SECOND = os.path.abspath(os.path.join(CORPUS, "structure", "lin1.pdf"))
REOPEN = "Reopen the files that were open when Quib Pro last closed"


def documents(driver):
    return [(d["name"], d["active"]) for d in driver.state()["documents"]]


def shown_page(driver):
    active = driver.state()["active"]
    return active["page"] if active else None


def first_run(program, temp, display):
    run = Program(program, temp, display, "first.log")
    try:
        driver = run.driver
        driver.ok("ui.command", {"id": "app.preferences"})
        poll("the Preferences window", lambda: driver.state()["dialog"] == "Preferences")
        driver.ok("ui.click", {"label": REOPEN})
        # OK ends the scrolled body: a button scrolled out of view takes no clicks.
        scroll_to_end(driver)
        driver.ok("ui.click", {"label": "OK"})
        poll("the window to close", lambda: driver.state()["dialog"] is None)
        driver.ok("ui.open", {"path": FIRST})
        poll("the first document", lambda: ("field-types.pdf", True) in documents(driver))
        driver.ok("ui.open", {"path": SECOND})
        poll("the second document", lambda: ("lin1.pdf", True) in documents(driver))
        driver.ok("ui.set", {"key": "page", "value": "7"})
        poll("page 7", lambda: shown_page(driver) == 7)
        run.quit()
    finally:
        run.kill()


def second_run(program, temp, display):
    run = Program(program, temp, display, "second.log")
    try:
        driver = run.driver
        poll("both documents again", lambda: len(documents(driver)) == 2)
        check(documents(driver) == [("field-types.pdf", False), ("lin1.pdf", True)],
              f"the reopened tabs: {documents(driver)}")
        poll("the saved page", lambda: shown_page(driver) == 7)
        poll("the page's picture",
             lambda: driver.state()["active"]["raster_memory"]["page_count"] > 0)
        save_screenshot(driver, program, "e2e_session_reopened.png")
        run.quit()
    finally:
        run.kill()


def run(program, temp, display):
    first_run(program, temp, display)
    second_run(program, temp, display)


def main():
    return run_on_xvfb("session_reopen", ("Xvfb",), True, run, logs=("first.log", "second.log"))


if __name__ == "__main__":
    sys.exit(main())
