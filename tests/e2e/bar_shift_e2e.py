#!/usr/bin/env python3
"""A bar that appears while fields are placed leaves the page where it was, under Xvfb.

Run by CTest from the repository root: bar_shift_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. On a copy of a 30-page document without form fields: the
first text field dragged out brings the form-field bar; the page stays at the same place on the
screen, so a second drag where the page was empty makes a second field rather than moving the
first. The saved file's two fields are read back with qpdf. Screenshots are saved in the build
folder as e2e_bar_shift_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, page_to_screen as screen, active, answer_unsaved_prompts,
                            check, choose_tool, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "structure", "outlines-with-actions.pdf")


def first_page_rect(driver):
    return active(driver)["pages_on_screen"][0]["rect"]


def saved_widget_count(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    return sum(1 for value in json.loads(out)["qpdf"][1].values()
               if isinstance(value, dict) and isinstance(value.get("value"), dict)
               and value["value"].get("/Subtype") == "/Widget")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "plain.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        before = first_page_rect(driver)

        choose_tool(driver, "form.add.text", "field-text")
        driver.ok("ui.drag", {"from": screen(before, 100, 700), "to": screen(before, 260, 676)})
        wait_for(driver, "the first field", lambda a: a["canvas"]["last_edit"] == "Add field")
        poll("the settled page", lambda: settled_page(driver))
        after = first_page_rect(driver)
        save_screenshot(driver, program, "e2e_bar_shift_after_first.png")
        check(abs(after[1] - before[1]) < 1.5, f"the page moved from {before} to {after}")

        choose_tool(driver, "form.add.text", "field-text")
        driver.ok("ui.drag", {"from": screen(after, 100, 650), "to": screen(after, 260, 626)})
        poll("two fields", lambda: active(driver)["canvas"]["last_edit"] == "Add field"
             and driver.state()["documents"][0]["dirty"])
        choose_tool(driver, "tool.select", "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode in (0, 3), f"qpdf --check: {checked.stdout} {checked.stderr}")
        count = poll("two saved fields", lambda: saved_widget_count(path) == 2 or None, 5)
        check(count, "the second drag did not make a second field")
        if not driver.ok("ui.quit")["quitting"]:
            answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("bar_shift", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
