#!/usr/bin/env python3
"""Flatten form fields from the window, and the notes bar that follows, driven through the
automation socket under a private X server.

Run by CTest from the repository root: flattened_form_bar_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or the shared corpus is missing. A copy of forms/sample-form-objstm.pdf (four of its
check boxes are off with no appearance for that state) and one of forms/xfa-dynamic-designer.pdf
(a dynamic XFA form laid out when opened) are flattened with form.flatten and saved. The four
check boxes stay as fields, which the status line says and the bar counts; the XFA form's bar
no longer speaks of fields or of a laid-out form, the status line says what went with the XFA,
and qpdf finds the four fields in the first file and none in the second.
Screenshots before and after.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, Failure, CORPUS, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page)

# Each file, the bar it opens with, how the status line starts after flattening, the bar after
# it (none: no bar about fields or the XFA form) and the fields the saved file keeps: a check
# box with nothing to draw for its present state stays a field, and the status line says so.
CASES = [
    ("sample-form-objstm.pdf", "This document contains 17 interactive form fields.",
     "4 form field boxes stayed as fields: they have no appearance for their present state",
     "This document contains 4 interactive form fields.", 4),
    ("xfa-dynamic-designer.pdf", "Dynamic XFA form laid out from its template: 1 page, 10 fields.",
     "XFA removed: The XFA was taken out of the form: its preamble, config, template, localeSet, "
     "xmpmeta, xfdf, postamble packet(s) are gone from the saved file",
     None, 0),
]
# Parts of any bar text that would say a field or the XFA form is still there.
STALE = ("interactive form fields", "laid out from its template")


def copy(temp, name):
    target = os.path.join(temp, name)
    shutil.copyfile(os.path.join(CORPUS, "forms", name), target)
    os.chmod(target, 0o644)
    return target


def bar_texts(driver, kept_bar=None):
    found = []
    for part in STALE:
        found += [w.get("label") for w in driver.ok("ui.inspect", {"query": part})["widgets"]
                  if part in (w.get("label") or "") and w.get("label") != kept_bar]
    return found


def fields_in(path):
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check {path}: {checked.stdout} {checked.stderr}")
    out = subprocess.run(["qpdf", "--json=2", "--json-key=acroform", path],
                         capture_output=True, text=True, check=True).stdout
    return len(json.loads(out)["acroform"]["fields"])


def dirty(driver):
    return next(d["dirty"] for d in driver.state()["documents"] if d["active"])


def status_starting(driver, start):
    return [w for w in driver.ok("ui.inspect", {"query": start[:40]})["widgets"]
            if (w.get("label") or "").startswith(start)]


def flatten_one(program, driver, path, opened, said, kept_bar, kept):
    stem = os.path.splitext(os.path.basename(path))[0]
    driver.ok("ui.open", {"path": path})
    poll("the page of " + stem, lambda: settled_page(driver))
    poll("the bar of " + stem, lambda: labelled(driver, opened))
    save_screenshot(driver, program, f"e2e_flattened_form_{stem}_before.png")
    driver.ok("ui.command", {"id": "form.flatten"})
    poll("the flattened " + stem, lambda: dirty(driver))
    poll("a bar without fields for " + stem, lambda: not bar_texts(driver, kept_bar))
    if kept_bar:
        poll("the bar of the kept fields of " + stem, lambda: labelled(driver, kept_bar))
    if said:
        found = poll("what went with the XFA of " + stem, lambda: status_starting(driver, said))
        # The form was laid out from its template, which was read: a form without data lost none.
        check(all("template could not be read" not in w["label"] for w in found),
              f"{stem}: {found[0]['label']}")
    poll("the redrawn page of " + stem, lambda: settled_page(driver))
    save_screenshot(driver, program, f"e2e_flattened_form_{stem}_after.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved " + stem, lambda: not dirty(driver))
    check(fields_in(path) == kept, f"{stem}: fields left after flattening")


def run(program, temp, display):
    paths = [(copy(temp, name), *rest) for name, *rest in CASES]
    with running_program(program, temp, display) as (app, driver):
        try:
            for path, *rest in paths:
                flatten_one(program, driver, path, *rest)
        except Failure:
            save_screenshot(driver, program, "e2e_flattened_form_failed.png")
            raise
        driver.ok("ui.quit")
        check(app.wait() == 0, "the program did not end cleanly")


def main():
    return run_on_xvfb("flattened_form_bar", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
