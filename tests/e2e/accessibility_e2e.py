#!/usr/bin/env python3
"""Accessibility commands run for real, under a private X server.

Run by CTest from the repository root: accessibility_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
pdfinfo or xmllint is missing or the shared corpus is not there. Tags an untagged copy of a
corpus file ("Automatically tag PDF": the Tags page opens), saves it where the scripted picker
answers and reads its tags back with pdfinfo, finds no untagged content in it, and saves the
accessibility report into a picked folder under its own name, which must parse as HTML; Set Alternate Text shows a tagged file's figure. The rail's Accessibility Checker entry shows only
once the checker has a report for the document, and brings that report back without a new run. Screenshots go to the build folder as
e2e_accessibility_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, answer_unsaved_prompts, check, click_widget,  # noqa: E402
                            notice, poll, run_on_xvfb, running_program, save_screenshot,
                            settled_page)

SOURCE = os.path.join(CORPUS, "structure", "minimal.pdf")


def rail_entry(driver, label):
    return [w for w in driver.ok("ui.inspect", {"query": label, "role": "button"})["widgets"]
            if w.get("label") == label]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    source = os.path.join(work, "minimal.pdf")
    shutil.copyfile(SOURCE, source)
    os.chmod(source, 0o644)
    tagged = os.path.join(work, "tagged.pdf")
    reports = os.path.join(work, "reports")
    os.makedirs(reports)
    # The report's name is fixed by the document's: only its folder is asked.
    report = os.path.join(reports, "tagged Accessibility Report.html")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(tagged + "\n" + reports + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": source})
        poll("the document", lambda: any(d.get("active") for d in driver.state()["documents"]))
        poll("the first page", lambda: settled_page(driver))

        check(not rail_entry(driver, "Accessibility Checker"), "the checker's entry before a check")
        driver.ok("ui.command", {"id": "a11y.autotag"})
        poll("the Tags page", lambda: driver.state().get("right_panel") == "Tags")
        poll("the tagged document", lambda: driver.state()["documents"][0]["dirty"])
        save_screenshot(driver, program, "e2e_accessibility_tagged.png")

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(tagged) and not driver.state()["documents"][0]["dirty"])
        tree = subprocess.run(["pdfinfo", "-struct-text", tagged], capture_output=True,
                              text=True).stdout
        check(tree == 'Document\n  P (block)\n    "Potato"\n', f"the saved tags: {tree!r}")
        subprocess.run(["qpdf", "--check", tagged], check=True, capture_output=True)

        driver.ok("ui.command", {"id": "a11y.find_untagged"})
        poll("the untagged content count", lambda: notice(driver) == "No untagged content was found.")
        check(driver.state().get("right_panel") == "Accessibility", "the Accessibility page opens")
        save_screenshot(driver, program, "e2e_accessibility_untagged.png")
        # With the report kept for this document, the rail offers its page: away to another page
        # and back brings the same results, and no second run says anything.
        click_widget(driver, poll("the Bookmarks entry", lambda: rail_entry(driver, "Bookmarks"))[0])
        poll("the Bookmarks page", lambda: driver.state().get("right_panel") == "Bookmarks")
        click_widget(driver, rail_entry(driver, "Accessibility Checker")[0])
        poll("the results again", lambda: driver.state().get("right_panel") == "Accessibility")
        check(notice(driver) == "No untagged content was found.", f"a new run: {notice(driver)!r}")
        save_screenshot(driver, program, "e2e_accessibility_rail.png")

        driver.ok("ui.command", {"id": "a11y.report"})
        poll("the saved report",
             lambda: os.path.exists(report) and notice(driver) == "Wrote 1 file to " + reports)
        with open(report, encoding="utf-8") as f:
            html = f.read()
        check("<title>Accessibility Report</title>" in html and "tagged.pdf" in html, html[:300])
        subprocess.run(["xmllint", "--html", "--noout", report], check=True, capture_output=True)
        save_screenshot(driver, program, "e2e_accessibility_report.png")

        # Set Alternate Text on a tagged file shows its one figure, a black square, above the
        # field; both step buttons are there and neither has a figure to go to.
        driver.ok("ui.open", {"path": os.path.join(CORPUS, "tagged", "tagged-alt-text.pdf")})
        poll("the tagged file", lambda: len(driver.state()["documents"]) == 2)
        poll("its first page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "a11y.alt_text"})
        poll("the dialog", lambda: rail_entry(driver, "Save & Close"))
        check(rail_entry(driver, "Previous figure") and rail_entry(driver, "Next figure"),
              "the figure step buttons")
        save_screenshot(driver, program, "e2e_accessibility_alt_text.png")
        click_widget(driver, rail_entry(driver, "Cancel")[0])

        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("accessibility", ("Xvfb", "pdfinfo", "qpdf", "xmllint"), True, run)


if __name__ == "__main__":
    sys.exit(main())
