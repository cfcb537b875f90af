#!/usr/bin/env python3
"""The Print dialog's Properties… under a private X server and a private print server.

Run by CTest from the repository root: print_properties_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or cupsd is missing. With the queues "Duplex" and "Plain", "Plain" chosen: a click on
Properties… either opens the desktop's settings of that printer or says at once, under the
printer row, why it could not; the note belongs to that printer and goes when another is chosen.
The screenshot is saved in the build folder as e2e_print_properties.png.
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, answer_bound, check, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot)
from printing_e2e import PrintServer, choose, click, one  # noqa: E402

SOURCE = os.path.join(CORPUS, "structure", "page-labels-and-outlines.pdf")
NOTE = "Couldn't open the printer's preferences"


def notes(driver):
    found = driver.ok("ui.inspect", {"query": NOTE})["widgets"]
    return [w["label"] for w in found if w.get("label", "").startswith(NOTE)]


def printer_shown(driver):
    boxes = labelled(driver, "Printer", "ComboBox")
    return boxes[0].get("value") if boxes else None


def run(program, temp, display):
    cups_folder = tempfile.mkdtemp(prefix="folionix-print-properties-cups-")
    server = PrintServer(os.path.join(cups_folder, "server"))
    try:
        with running_program(program, temp, display, CUPS_SERVER=server.socket) as (app, driver):
            driver.ok("ui.open", {"path": os.path.abspath(SOURCE)})
            poll("the document", lambda: any(d.get("active") for d in driver.state()["documents"]))
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")
            choose(driver, "Printer", "Plain")
            poll("Plain chosen", lambda: printer_shown(driver) == "Plain")
            check(not notes(driver), "no note before Properties…")
            asked = time.monotonic()
            click(driver, "Properties\u2026", "Button")
            shown = poll("the preferences' answer", lambda: notes(driver), answer_bound(5))
            took = time.monotonic() - asked
            save_screenshot(driver, program, "e2e_print_properties.png")
            check(driver.state().get("dialog") == "Print", "the Print dialog stays open")
            check(took < answer_bound(3), f"the note came {took:.1f} s after the click")
            if shutil.which("system-config-printer") is None:
                check(any("not installed" in n for n in shown), f"the note's reason: {shown}")
            click(driver, "Cancel", "Button")
            poll("the closed dialog", lambda: driver.state().get("dialog") != "Print")
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the first printer again", lambda: printer_shown(driver) == "Duplex", 10)
            time.sleep(0.5)
            check(not notes(driver), f"Plain's note shown over Duplex: {notes(driver)}")
            driver.ok("ui.quit")
    finally:
        server.stop()
        shutil.rmtree(cups_folder, ignore_errors=True)


def main():
    if not all(os.path.exists(tool) for tool in ("/usr/sbin/cupsd", "/usr/sbin/lpadmin")):
        print("cupsd is not installed: skipped")
        return 77
    return run_on_xvfb("print_properties", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
