#!/usr/bin/env python3
"""In the Print dialog, the first click after a drop-down list is closed with Escape takes, under Xvfb.

Run by CTest from the repository root: print_combo_escape_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. The Print dialog of a one-page document opens the Paper list with a click and
closes it with Escape: the dialog stays, the list is gone, and the very next click, on "Reverse
pages", ticks it; so does a click on the next drop-down, which opens its list. The screenshot is
saved in the build folder as e2e_print_combo_escape.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_bound, check, click_widget, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settle, write_pdf)


def one(driver, label, role=None):
    found = poll(f"the widget {label!r}", lambda: labelled(driver, label, role))
    return max(found, key=lambda w: w["rect"][1])


def toggled(driver, label, role):
    return one(driver, label, role).get("toggled")


def open_and_escape(driver, label):
    click_widget(driver, one(driver, label, "ComboBox"))
    poll(f"the {label} list", lambda: toggled(driver, label, "ComboBox") == "true")
    settle(driver)
    driver.ok("ui.key", {"key": "Escape"})
    poll(f"the {label} list closed", lambda: toggled(driver, label, "ComboBox") == "false")
    check(driver.state().get("dialog") == "Print", "Escape closed the Print dialog with the list")


def run(program, temp, display):
    document = os.path.join(temp, "one.pdf")
    write_pdf(document, [b"<< /Type /Catalog /Pages 2 0 R >>",
                         b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"])
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        poll("the document", lambda: driver.state()["documents"])
        driver.ok("ui.command", {"id": "print.dialog"})
        poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")
        settle(driver)

        open_and_escape(driver, "Paper")
        before = toggled(driver, "Reverse pages", None)
        click_widget(driver, one(driver, "Reverse pages"))
        poll("Reverse pages ticked by the first click",
             lambda: toggled(driver, "Reverse pages", None) != before, answer_bound(3))

        open_and_escape(driver, "Paper")
        click_widget(driver, one(driver, "More options", "ComboBox"))
        poll("the More options list opened by the first click",
             lambda: toggled(driver, "More options", "ComboBox") == "true", answer_bound(3))
        save_screenshot(driver, program, "e2e_print_combo_escape.png")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("print_combo_escape", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
