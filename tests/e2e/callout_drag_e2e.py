#!/usr/bin/env python3
"""A callout drawn with one drag step, and one too short to make a callout, under Xvfb.

Run by CTest from the repository root: callout_drag_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. On a copy of tagged/pdfua-and-pdfa.pdf the Callout tool is
dragged 10 points (5 page units) in one step at 200 %: nothing is made, and nothing is said. A drag of one step
across the page opens the callout's composer; its text posted and the file saved, qpdf --json
reads back one FreeText callout. Screenshots are saved in the build folder as
e2e_callout_drag_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, notice, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settle, settled_page, wait_for,
                            CORPUS)

DOCUMENT = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")


def callouts(path):
    listed = subprocess.run(["qpdf", "--json=1", "--json-key=objects", path], check=True,
                            capture_output=True, text=True).stdout
    return [v for v in json.loads(listed)["objects"].values()
            if isinstance(v, dict) and v.get("/IT") == "/FreeTextCallout"]


def run(program, temp, display):
    path = os.path.join(temp, "callout.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver))
        # At 200 % a drag just past the pointer's drag threshold is shorter than a callout.
        driver.ok("ui.set", {"key": "zoom", "value": "200%"})
        wait_for(driver, "200 %", lambda a: a["zoom_percent"] == 200)
        poll("the zoomed page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "comment.callout", "callout")
        view = active(driver)["viewport"]
        at = [view[0] + 0.3 * (view[2] - view[0]), view[1] + 0.5 * (view[3] - view[1])]

        driver.ok("ui.drag", {"from": at, "to": [at[0] + 10, at[1]], "steps": 1})
        settle(driver)
        check(not active(driver)["canvas"]["composer_open"], "a short drag opened a composer")
        check("callout" not in notice(driver), f"a short drag said: {notice(driver)}")
        check(not driver.state()["documents"][0]["dirty"], "a short drag made a comment")
        save_screenshot(driver, program, "e2e_callout_drag_short.png")

        driver.ok("ui.drag", {"from": at, "to": [at[0] + 120, at[1] - 60], "steps": 1})
        wait_for(driver, "the callout's composer", lambda a: a["canvas"]["composer_open"])
        driver.ok("ui.type", {"text": "Check this figure"})
        save_screenshot(driver, program, "e2e_callout_drag_composer.png")
        driver.ok("ui.click", {"label": "Post"})
        poll("the callout", lambda: driver.state()["documents"][0]["dirty"])
        choose_tool(driver, None, "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    check(len(callouts(path)) == 1, f"the saved file has {len(callouts(path))} callouts")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("callout_drag", ("Xvfb", "qpdf"), True, run))
