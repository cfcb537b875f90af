#!/usr/bin/env python3
"""An error on the status line waits to be read, under Xvfb.

Run by CTest from the repository root: status_errors_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. On a copy of tests/data/forms/calculated-total.pdf (a form, which the text-only
automatic tagging refuses): the tagging's failure is still on the status line 5 seconds later (plain
information goes after 3.5), the next click ends it, and it stays in the status line's history,
whose list opens from its button and closes with Escape. Screenshots are saved in the build
folder as e2e_status_errors_*.png.
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, check, click_widget, labelled, poll, run_on_xvfb, running_program,
                            save_screenshot)  # noqa: E402

FORM = os.path.join("tests", "data", "forms", "calculated-total.pdf")


def notice(driver):
    return driver.state().get("notice")


def history(driver):
    return [(entry["text"], entry["error"]) for entry in driver.state()["notice_history"]]


def run(program, temp, display):
    path = os.path.join(temp, "form.pdf")
    shutil.copyfile(FORM, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)
        settle(driver, 0.5)

        driver.ok("ui.command", {"id": "a11y.autotag"})
        failure = poll("the tagging's failure", lambda: notice(driver))
        check("failed" in failure, f"not the failure: {failure!r}")
        check(driver.state()["notice_error"], "the failure is not shown as an error")
        # Longer than plain information stays: the error is still there.
        time.sleep(5)
        check(notice(driver) == failure, f"the error went by itself: {notice(driver)!r}")
        save_screenshot(driver, program, "e2e_status_errors_kept.png")

        # The next action ends it: a click on the empty canvas beside the page.
        driver.ok("ui.click", {"x": 700, "y": 560})
        poll("the error ended by the click", lambda: notice(driver) is None)

        entries = history(driver)
        check((failure, True) in entries, f"the failure is not in the history: {entries}")
        button = poll("the history button", lambda: labelled(driver, "Recent messages"))
        # It stands in the title row, beside the help button, over none of the panels or the
        # page (the page-size label, a panel's last row).
        help_button = labelled(driver, "Keyboard shortcuts")
        check(help_button and button[0]["rect"][3] <= help_button[0]["rect"][3] + 1
              and button[0]["rect"][2] <= help_button[0]["rect"][0] + 1,
              f"the history button is not beside the help button: {button[0]['rect']}")
        click_widget(driver, button[0])
        poll("the history list", lambda: labelled(driver, failure))
        save_screenshot(driver, program, "e2e_status_errors_history.png")
        driver.ok("ui.key", {"key": "Escape"})
        poll("the list closed", lambda: not labelled(driver, failure))


def main():
    return run_on_xvfb("status_errors", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
