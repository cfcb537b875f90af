#!/usr/bin/env python3
"""Compare files run for real, under a private X server.

Run by CTest from the repository root: compare_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
qpdf is missing or the shared corpus is not there. Compares a file cut at its first end-of-file
mark (its state before an update that replaced "Potato" by "Salad") with the whole file: the
status line counts one difference, the Compare panel shows its legend and row (headed by its kind
and page), "Mark as
comments" adds one highlight as one undo step that qpdf reads back from the saved file, and
"Report…" opens the report as a new document. Then, in a second run of the program, a
comparison of two copies of a 117-page file works on its own thread: the window keeps drawing
its progress card, whose Cancel stops it with nothing shown. Screenshots go to the build folder
as e2e_compare_*.png.
"""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, settle, CORPUS, active_document, answer_unsaved_prompts, check, click_widget,
                            labelled, poll, run_on_xvfb, running_program, save_screenshot,
                            settled_page)  # noqa: E402

UPDATED = os.path.join(CORPUS, "structure", "incremental-1.pdf")
LARGE = os.path.join(CORPUS, "big", "geotopo-117-pages.pdf")


def status(driver):
    return driver.state().get("notice") or ""


def highlights(path):
    objects = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                                        capture_output=True, text=True).stdout)["qpdf"][1]
    return [o["value"] for o in objects.values()
            if isinstance(o.get("value"), dict) and o["value"].get("/Subtype") == "/Highlight"]


def header_count(driver, title):
    """The label drawn right after the side panel's title: its count, when the page shows one."""
    tree = driver.ok("ui.inspect", {"limit": 5000})["widgets"]
    at = next((i for i, w in enumerate(tree)
               if w.get("role") == "Label" and w.get("label") == title), None)
    return tree[at + 1].get("label") if at is not None and at + 1 < len(tree) else None


def press_compare(driver):
    driver.ok("ui.command", {"id": "doc.compare"})
    button = poll("the Compare button", lambda: [
        w for w in labelled(driver, "Compare", "button") if w.get("enabled", True)])
    click_widget(driver, button[0])


def progress_card(driver):
    """The progress card's title once it is past the first page, with its Cancel button."""
    found = driver.ok("ui.inspect", {"query": "Comparing\u2026 page "})["widgets"]
    titles = [w for w in found if (w.get("label") or "").startswith("Comparing\u2026 page ")
              and w["label"] != "Comparing\u2026 page 1 of 117"]
    cancel = labelled(driver, "Cancel", "button")
    return titles and cancel and (titles[0], cancel[0])


def cancelled_large_compare(program, temp, display):
    # A program of its own: the first one's session would open its files again.
    temp = os.path.join(temp, "large")
    os.makedirs(temp)
    with open(LARGE, "rb") as f:
        large = f.read()
    copies = [os.path.join(temp, name) for name in ("first.pdf", "second.pdf")]
    for path in copies:
        with open(path, "wb") as f:
            f.write(large)
    with running_program(program, temp, display) as (app, driver):
        for path in copies:
            driver.ok("ui.open", {"path": path})
            poll("the copy", lambda: active_document(driver.state(), os.path.basename(path)))
        poll("the settled page", lambda: settled_page(driver))
        press_compare(driver)
        title, cancel = poll("the progress card", lambda: progress_card(driver))
        check(title["label"].endswith(" of 117"), f"progress: {title['label']}")
        save_screenshot(driver, program, "e2e_compare_progress.png")
        reported = driver.state().get("progress") or {}
        check((reported.get("label") or "").startswith("Comparing\u2026 page "),
              f"the automation's progress: {reported}")
        click_widget(driver, cancel)
        poll("the cancel", lambda: status(driver) == "Comparison cancelled")
        check(not labelled(driver, "Mark as comments"), "a cancelled comparison shows no results")
        driver.ok("ui.quit")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    with open(UPDATED, "rb") as f:
        whole = f.read()
    before = os.path.join(work, "before.pdf")
    with open(before, "wb") as f:
        f.write(whole[:whole.index(b"%%EOF") + 5] + b"\n")
    after = os.path.join(work, "after.pdf")
    with open(after, "wb") as f:
        f.write(whole)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": before})
        poll("the old file", lambda: active_document(driver.state(), "before.pdf"))
        driver.ok("ui.open", {"path": after})
        poll("the new file", lambda: active_document(driver.state(), "after.pdf"))
        poll("the settled page", lambda: settled_page(driver))
        press_compare(driver)
        poll("the count", lambda: status(driver) == "1 difference found")
        poll("the legend", lambda: labelled(driver, "1 Replaced"))
        check(header_count(driver, "Compare") == "1",
              f"the header counts the difference: {header_count(driver, 'Compare')}")
        row = poll("the difference row", lambda: labelled(driver, "\"Potato\" \u2192 \"Salad\""))
        click_widget(driver, row[0])
        time.sleep(1.0)
        save_screenshot(driver, program, "e2e_compare_results.png")

        click_widget(driver, labelled(driver, "Mark as comments")[0])
        poll("the marks", lambda: status(driver) == "Added 1 comment")
        check(undo_step(driver) == "Mark differences",
              "one undo step")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved file",
             lambda: not (active_document(driver.state(), "after.pdf") or {"dirty": True})["dirty"])
        subprocess.run(["qpdf", "--check", after], check=True, capture_output=True)
        marks = highlights(after)
        check(len(marks) == 1 and marks[0].get("/Contents") == "u:Replaced: \"Potato\" with \"Salad\"",
              f"highlights: {marks}")
        settle(driver, 0.5)
        save_screenshot(driver, program, "e2e_compare_marked.png")

        click_widget(driver, labelled(driver, "Report\u2026")[0])
        poll("the report", lambda: active_document(driver.state(), "Compare Report.pdf"))
        settle(driver, 0.5)
        save_screenshot(driver, program, "e2e_compare_report.png")

        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
            answer_unsaved_prompts(driver, app, "Don't Save")
    cancelled_large_compare(program, temp, display)


def main():
    return run_on_xvfb("compare", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
