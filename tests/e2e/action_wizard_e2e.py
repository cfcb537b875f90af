#!/usr/bin/env python3
"""The Action Wizard's run over files, under a private X server.

Run by CTest from the repository root: action_wizard_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or pdftotext is missing or the shared corpus is not there. Chooses "Add Page Numbers"
in the wizard, answers the scripted picker with two corpus files (copied) and a results folder
that already holds a file of one input's name, then checks: the summary "Add Page Numbers: 2
files done"; the inputs and the file already there unchanged; the output beside it numbered;
every output passes qpdf --check and reads "Page 1 of" by pdftotext. Then a run over two large
files shows "Running action… file {d} of 2" on the status line before its summary, and a run with
a missing file says "Couldn't read missing.pdf: …" and writes nothing. Screenshots go to the build
folder as e2e_action_wizard_*.png.
"""

import filecmp
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, labelled, poll, run_on_xvfb, running_program,
                            save_screenshot)  # noqa: E402

POTATOES = os.path.join(CORPUS, "structure", "page-labels-and-outlines.pdf")
LABELS = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
GEOTOPO = os.path.join(CORPUS, "big", "geotopo-468-pages-derived.pdf")


def labels(driver):
    return [w.get("label") for w in driver.ok("ui.inspect", {})["widgets"]]


def status(driver):
    return driver.state().get("notice") or ""


def text_of(path, page):
    return subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), path, "-"], check=True,
                          capture_output=True, text=True).stdout


def choose(driver, entry, shown):
    """Clicks the list entry unless `shown` is already there; true once it is."""
    if shown in labels(driver):
        return True
    for widget in labelled(driver, entry):
        driver.ok("ui.click", {"x": (widget["rect"][0] + widget["rect"][2]) / 2,
                               "y": (widget["rect"][1] + widget["rect"][3]) / 2})
        break
    return False


def start_numbering(driver):
    driver.ok("ui.command", {"id": "actions.wizard"})
    poll("the wizard again", lambda: driver.state()["dialog"] == "ActionWizard")
    # The wizard opens on its first action again, so the numbering is chosen once more.
    poll("the Add Page Numbers steps again",
         lambda: choose(driver, "Add Page Numbers", "1. Add footer: Page <<1>> of <<n>>"))
    driver.ok("ui.click", {"label": "Start"})


def follow_a_long_run(driver, program):
    """Two large files: the status line says which file is worked on, then gives the summary."""
    start_numbering(driver)
    # The first run's summary, of the same words, stands until this run's progress replaces it.
    first = poll("the long run's progress",
                 lambda: status(driver) if status(driver).startswith("Running action… file ")
                 else None)
    save_screenshot(driver, program, "e2e_action_wizard_progress.png")
    seen = {first}

    def summary():
        text = status(driver)
        if text.startswith("Running action… file "):
            seen.add(text)
            return None
        return text if text.startswith("Add Page Numbers:") else None

    done = poll("the long run's summary", summary, 240)
    check(done == "Add Page Numbers: 2 files done", f"the long run's summary: {done!r}")
    check(seen <= {"Running action… file 1 of 2", "Running action… file 2 of 2"} and
          "Running action… file 1 of 2" in seen, f"the progress shown: {sorted(seen)}")
    check(not labelled(driver, "Cancel"), "no Cancel for a run, which goes on to its end")


def refuse_an_unreadable_file(driver, work):
    """A picked file that can't be read stops the run before the folder is asked for."""
    start_numbering(driver)
    refused = poll("the unreadable file's message",
                   lambda: status(driver) if status(driver).startswith("Couldn't read ") else None)
    check(refused.startswith("Couldn't read missing.pdf: "), f"the message: {refused!r}")
    check(os.listdir(os.path.join(work, "unread-out")) == [], "nothing written")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    out = os.path.join(temp, "out")
    os.makedirs(work)
    os.makedirs(out)
    inputs = [os.path.join(work, "potatoes.pdf"), os.path.join(work, "labels.pdf")]
    shutil.copyfile(POTATOES, inputs[0])
    shutil.copyfile(LABELS, inputs[1])
    kept = os.path.join(out, "labels.pdf")
    shutil.copyfile(POTATOES, kept)  # a file of an input's name, which must stay as it is
    before = {path: open(path, "rb").read() for path in inputs + [kept]}
    large = []
    for n in range(2):
        large.append(os.path.join(work, f"large-{n}.pdf"))
        shutil.copyfile(GEOTOPO, large[-1])
    answers = os.path.join(work, "answers")
    with open(answers, "w") as f:
        f.write("\t".join(inputs) + "\n" + out + "\n")
        f.write("\t".join(large) + "\n" + os.path.join(work, "large-out") + "\n")
        # The folder line is never asked for: the missing file stops the run first.
        f.write(inputs[0] + "\t" + os.path.join(work, "missing.pdf") + "\n" +
                os.path.join(work, "unread-out") + "\n")
    os.makedirs(os.path.join(work, "large-out"))
    os.makedirs(os.path.join(work, "unread-out"))

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + answers) as (_, driver):
        driver.ok("ui.command", {"id": "actions.wizard"})
        poll("the wizard", lambda: driver.state()["dialog"] == "ActionWizard")
        # The dialog may still be moving into place: click the entry until its steps show.
        poll("the Add Page Numbers steps", lambda: choose(driver, "Add Page Numbers",
                                                          "1. Add footer: Page <<1>> of <<n>>"))
        save_screenshot(driver, program, "e2e_action_wizard_chosen.png")
        driver.ok("ui.click", {"label": "Start"})
        summary = poll("the run's summary",
                       lambda: status(driver) if status(driver).startswith("Add Page Numbers:")
                       else None, 120)
        check(summary == "Add Page Numbers: 2 files done", f"the summary: {summary!r}")
        check(driver.state()["dialog"] is None, "the wizard closed")
        save_screenshot(driver, program, "e2e_action_wizard_done.png")
        follow_a_long_run(driver, program)
        refuse_an_unreadable_file(driver, work)

    for path, bytes_before in before.items():
        check(open(path, "rb").read() == bytes_before, f"{path} unchanged")
    written = {os.path.join(out, "potatoes.pdf"): 30, os.path.join(out, "labels (2).pdf"): 11}
    check(sorted(os.listdir(out)) == ["labels (2).pdf", "labels.pdf", "potatoes.pdf"],
          f"the results folder: {sorted(os.listdir(out))}")
    check(filecmp.cmp(kept, POTATOES, shallow=False), "the file already there is kept")
    for path, pages in written.items():
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check {path}: {checked.stdout[-400:]}")
        for page in (1, pages):
            want = f"Page {page} of {pages}"
            check(want in text_of(path, page), f"{path} page {page} reads {want!r}")


def main():
    return run_on_xvfb("action_wizard", ("Xvfb", "qpdf", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
