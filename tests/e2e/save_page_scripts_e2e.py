#!/usr/bin/env python3
"""Save pressed while a page change's scripts still run waits for them, then saves, under Xvfb.

Run by CTest from the repository root: save_page_scripts_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or qpdf is missing. A two-page form (made here) whose second page's open script works for a
second and a half and then sets the field f. Page 2 is shown, and Save is pressed while its script still
runs beside the window: the save is not refused ("a change of it is being made"); the window
shows the script's card meanwhile (the state's busy job "script") and keeps answering, and once
the script has ended the document is saved with the script's value, which qpdf reads back.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_bound, check, poll, qpdf_values, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot)
from form_page_scripts_e2e import literal  # noqa: E402
import script_values_e2e  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402


# A second and a half of work, each round long enough that the rounds stay far below the loop
# limit (an empty busy loop meets it) and the run far within its clock on a loaded machine. The
# rounds' result is used: a conversion nobody reads is dropped by the engine's compiler, and the
# loop is then an empty one.
OPEN_SCRIPT = ('var s = "ab".repeat(1 << 18); var t = Date.now(); var n = 0; '
               'while (Date.now() - t < 1500) n += s.toUpperCase().length; '
               'this.getField("f").value = "shown";')
REFUSED = "a change of it is being made"


def write_form(path):
    """Two pages, the field f on the first, an open script on the second."""
    objects = {
        1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DA (/Helv 10 Tf 0 g) "
           "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        2: "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R] >>",
        4: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /AA << /O 7 0 R >> >>",
        5: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        6: "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /V (before) /DA (/Helv 10 Tf 0 g) "
           "/Rect [72 700 300 720] /P 3 0 R /F 4 >>",
        7: f"<< /S /JavaScript /JS {literal(OPEN_SCRIPT)} >>",
    }
    write_pdf(path, objects)


def saved(state):
    """Nothing runs or is saved any more, and the document holds no unsaved change."""
    return ("busy" not in state and not state.get("page_scripts_running") and
            not any(d["dirty"] for d in state["documents"]))


def body(program, temp, display):
    path = os.path.join(temp, "form.pdf")
    write_form(path)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the form", lambda: (driver.state().get("active") or {}).get("pages_on_screen"))
        # A second connection watches while the save waits for the script: the window answers
        # meanwhile and says what it waits for.
        watch = script_values_e2e.Watch(os.path.join(temp, "runtime", "automation", "control.sock"),
                                        app.pid)
        try:
            driver.ok("ui.set", {"key": "page", "value": "2"})
            poll("the page's script running", lambda: driver.state().get("page_scripts_running"),
                 limit=10)
            driver.ok("ui.command", {"id": "file.save"})
            poll("the saved form", lambda: saved(driver.state()), limit=30)
        finally:
            watch.stop()
        notices = watch.notices | {e["text"] for e in driver.state()["notice_history"]}
        save_screenshot(driver, program, "e2e_save_page_scripts.png")
        check(not any(REFUSED in n for n in notices), f"the save was refused: {notices}")
        check("script" in watch.jobs, f"the window showed no card while the save waited for the script: {watch.jobs} {notices}")
        check(watch.slowest <= answer_bound(0.5),
              f"the window went {watch.slowest:.2f} s without an answer")
        check(not driver.state().get("page_scripts_running"), "the script's change is in")
    check(qpdf_values(path).get("f") == "u:shown", f"saved values: {qpdf_values(path)}, {notices}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("save_page_scripts", ("Xvfb", "qpdf"), False, body))
