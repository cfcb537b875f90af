#!/usr/bin/env python3
"""Actions a document runs by being shown, driven through the automation socket.

Run by CTest from the repository root: page_actions_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or pdftk is missing. A file made by tests/data/forms/make_page_actions.py: its opening script
fills a field, page 1's open action counts its openings, and a widget of page 2 writes one field
when page 2 is shown and another when it is left. After showing page 2 and page 1 again and saving,
pdftk reads the four values and qpdf accepts the file. The same file with a Launch opening action
says the action is not supported, and with a web address asks before opening it. Screenshots are
saved in the build folder as e2e_page_actions_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, check, field_values, notice,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)

MAKER = os.path.join("tests", "data", "forms", "make_page_actions.py")


def dirty(driver):
    return any(d["dirty"] for d in driver.state()["documents"] if d["active"])


def buttons(driver, label):
    found = driver.ok("ui.inspect", {"query": label, "role": "button"})["widgets"]
    return [w for w in found if w.get("label") == label]


def made(work, name, kind):
    path = os.path.join(work, name)
    subprocess.run([sys.executable, MAKER, path, kind], check=True)
    return path


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = made(work, "page-actions.pdf", "script")
    launch = made(work, "launch.pdf", "launch")
    address = made(work, "address.pdf", "uri")
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"] and a["page"] == 1)
        poll("the opening scripts' changes", lambda: dirty(driver))
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_page_actions_opened.png")

        driver.ok("ui.set", {"key": "page", "value": "2"})
        wait_for(driver, "page 2", lambda a: a["page"] == 2)
        poll("page 2 settled", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_page_actions_page2.png")
        driver.ok("ui.set", {"key": "page", "value": "1"})
        wait_for(driver, "page 1 again", lambda a: a["page"] == 1)
        poll("page 1 settled", lambda: settled_page(driver))

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not dirty(driver))
        check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode == 0,
              "qpdf --check of the saved form")
        values = field_values(form)
        check(values == {"doc_open": "yes", "p1": "2", "p2": "shown", "p2_left": "left"},
              f"saved fields: {values}")

        # A program is never started from a document: the user is told.
        driver.ok("ui.open", {"path": launch})
        poll("the Launch notice", lambda: notice(driver) == "This PDF uses the unsupported Launch action.")
        save_screenshot(driver, program, "e2e_page_actions_launch.png")

        # A web address opens only with consent; Cancel leaves it unopened.
        driver.ok("ui.open", {"path": address})
        poll("the link prompt", lambda: buttons(driver, "Open link"))
        save_screenshot(driver, program, "e2e_page_actions_address.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the prompt closed", lambda: not buttons(driver, "Open link"))

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


def main():
    return run_on_xvfb("page_actions", ("Xvfb", "qpdf", "pdftk"), False, run)


if __name__ == "__main__":
    sys.exit(main())
