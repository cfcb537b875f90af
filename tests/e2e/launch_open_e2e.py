#!/usr/bin/env python3
"""Files named on the command line are open before the first frame.

Run by CTest from the repository root: launch_open_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the corpus is missing. The program starts with a 117-page file and a one-page file on its
command line; the first state the automation socket gives already holds both documents, in the
order named. Saves a screenshot once the page in front has settled.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page)

BIG = os.path.abspath(os.path.join(CORPUS, "big", "geotopo-117-pages.pdf"))
ONE_PAGE = os.path.abspath(os.path.join(CORPUS, "structure", "minimal.pdf"))


def body(program, temp, display):
    with running_program(program, temp, display, args=(BIG, ONE_PAGE)) as (app, driver):
        # Asked at once: a file still with the open worker would be missing here.
        documents = driver.state()["documents"]
        names = [d.get("name") for d in documents]
        check(names == ["geotopo-117-pages.pdf", "minimal.pdf"], f"the first state's documents: {documents}")
        poll("the page on screen and settled", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_launch_open.png")
        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("launch_open", ("Xvfb",), True, body))
