#!/usr/bin/env python3
"""A document whose opening script shows two alerts and then loops past the loop limit, opened in
the window under a private X server: the stop is said on the status line, not only in the
JavaScript console, and the last alert stays shown after it, both alerts and the stop being in the
status history. A screenshot is saved in the build folder as e2e_open_script_stop.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

# Loop heads count against the run's loop budget long before its clock ends it.
LOOPING = 'app.alert("Hello"); app.alert("Welcome"); var n = 0; for (;;) { n++; }'
NOTICE = "A script of this form looped too many times and was stopped."


def write_looping_document(path):
    objs = {
        1: "<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        4: f"<< /Type /Action /S /JavaScript /JS ({LOOPING}) >>",
    }
    write_pdf(path, objs)


def body(program, temp, display):
    looping = os.path.join(temp, "looping.pdf")
    write_looping_document(looping)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": looping})
        poll("the last alert", lambda: driver.state().get("notice") == "Welcome")
        history = [entry["text"] for entry in driver.state()["notice_history"]]
        check(history[-3:] == [NOTICE, "Hello", "Welcome"], f"the status history {history}")
        check(shown_document(driver)["name"] == "looping.pdf", "the looping tab")
        save_screenshot(driver, program, "e2e_open_script_stop.png")
        check(not shown_document(driver)["dirty"], "the stopped script changed the document")
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("open_script_stop", ("Xvfb",), False, body))
