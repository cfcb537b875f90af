#!/usr/bin/env python3
"""Command-line options of the document view reach the document the command line opens.

Run by CTest from the repository root: launch_options_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. The program starts on pages/page-labels-11.pdf with
--page 3 --zoom 150 --cover on: the tab shows page 3 at 150 %, and the refused cover option is
written to the log as "--cover on: {failure}" while the options after it still apply.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import active, check, poll, run_on_xvfb, running_program  # noqa: E402

DOCUMENT = os.path.join("..", "shared", "corpus", "pages", "page-labels-11.pdf")


def run(program, temp, display):
    args = (os.path.abspath(DOCUMENT), "--page", "3", "--cover", "on", "--zoom", "150")
    with running_program(program, temp, display, args) as (app, driver):
        shown = poll("page 3 at 150 %", lambda: (active(driver) or {}).get("page") == 3 and
                     active(driver).get("zoom_percent") == 150 and active(driver))
        check(shown["layout"] == "Single", f"layout: {shown['layout']}")
        with open(os.path.join(temp, "program.log")) as f:
            log = f.read()
        check("--cover on: switch to two-page view first to show the cover page" in log,
              "the refused option is not in the log")
        check("needs an open document" not in log, "an option ran before its document opened")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("launch_options", ("Xvfb",), True, run))
