#!/usr/bin/env python3
"""Save As onto a file that another tab has open writes it at once, under Xvfb.

Run by CTest from the repository root: save_over_open_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or qpdf is missing. Two tabs: first.pdf (the two pages of tests/data/forms/push-buttons.pdf)
and second.pdf (its first page). second.pdf is changed and saved as first.pdf through the
scripted picker: no question comes between (the picker is where replacing a file is asked), the
one-page version is written (qpdf), and the first tab learns that its file changed (it shows the
new version or offers to reload it). Screenshots are saved in the build folder as
e2e_save_over_open_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, click_widget, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot)

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")


def documents(driver):
    return driver.state()["documents"]


def shown(driver):
    found = [d for d in documents(driver) if d["active"]]
    return found[0] if found else None


def qpdf_pages(path):
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          f"qpdf --check {path}")
    out = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True)
    return int(out.stdout.strip())


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    first = os.path.join(work, "first.pdf")
    second = os.path.join(work, "second.pdf")
    shutil.copyfile(FORM, first)
    subprocess.run(["qpdf", "--empty", "--pages", FORM, "1", "--", second], check=True)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(first + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": first})
        poll("the first tab", lambda: shown(driver) and shown(driver)["name"] == "first.pdf")
        driver.ok("ui.open", {"path": second})
        poll("the second tab", lambda: shown(driver) and shown(driver)["name"] == "second.pdf")
        driver.ok("ui.command", {"id": "page.rotate"})
        poll("the unsaved change", lambda: shown(driver)["dirty"])

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved document", lambda: not shown(driver)["dirty"])
        check(driver.state()["dialog"] is None, f"a dialog came between: {driver.state()['dialog']}")
        save_screenshot(driver, program, "e2e_save_over_open_saved.png")
        check(qpdf_pages(first) == 1, "Save As did not write this version")

        # The other tab on first.pdf learns that its file changed.
        tabs = [d for d in documents(driver) if d["name"] == "first.pdf"]
        check(len(tabs) == 2, f"two tabs on first.pdf: {documents(driver)}")
        other = [d for d in tabs if not d["active"]][0]
        # The tab opened first stands leftmost.
        named = sorted(labelled(driver, "first.pdf"), key=lambda w: w["rect"][0])
        check(named, "no tab is labelled first.pdf")
        click_widget(driver, named[0])
        poll("the other tab shown", lambda: shown(driver)["tab"] == other["tab"])
        poll("the other tab told of the new file",
             lambda: shown(driver)["pages"] == 1
             or driver.ok("ui.inspect", {"query": "Reload"})["count"] >= 1)
        save_screenshot(driver, program, "e2e_save_over_open_other_tab.png")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("save_over_open", ("Xvfb", "qpdf"), False, run))
