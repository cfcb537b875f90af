#!/usr/bin/env python3
"""Files the page parser refuses, and a damaged one the program still opens, under Xvfb.

Run by CTest from the repository root: open_refused_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. Copies of corpus files are opened with ui.open as a user opens them: a file
with no pages and a file that is no PDF at all are refused with the reason on the status line
and no tab; a file whose cross-reference chain loops (the page parser lists no pages, the
program's repair finds 30) opens. Screenshots are saved in the build folder as
e2e_open_refused_*.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, poll, run_on_xvfb, running_program, save_screenshot,
                            settle)  # noqa: E402

CORPUS = os.path.join("..", "shared", "corpus")
REFUSED = [
    ("structure/empty-zero-pages.pdf", "the file is not a readable PDF: the document has no pages"),
    ("damaged/bad1-not-a-pdf.pdf",
     "the file is not a readable PDF: no readable page tree or cross-reference data was found"),
]


def copy(temp, name):
    path = os.path.join(temp, os.path.basename(name))
    shutil.copyfile(os.path.join(CORPUS, name), path)
    os.chmod(path, 0o644)
    return path


def run(program, temp, display):
    if not os.path.isdir(CORPUS):
        return 77
    with running_program(program, temp, display) as (app, driver):
        for index, (name, reason) in enumerate(REFUSED):
            driver.ok("ui.open", {"path": copy(temp, name)})
            notice = poll(f"the refusal of {name}",
                          lambda: (driver.state().get("notice") or "") if reason in (
                              driver.state().get("notice") or "") else None)
            check(driver.state()["notice_error"], f"the refusal of {name} is not an error")
            check(not driver.state()["documents"], f"{name} opened: {notice!r}")
            save_screenshot(driver, program, f"e2e_open_refused_{index}.png")

        driver.ok("ui.open", {"path": copy(temp, "damaged/append-xref-loop.pdf")})
        poll("the repaired document", lambda: len(driver.state()["documents"]) == 1)
        settle(driver, 0.5)
        pages = driver.state()["documents"][0].get("pages")
        check(pages == 30, f"the repaired document has {pages} pages")
        save_screenshot(driver, program, "e2e_open_refused_repaired.png")
    return 0


def main():
    return run_on_xvfb("open_refused", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
