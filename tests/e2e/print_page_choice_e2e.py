#!/usr/bin/env python3
"""The Print dialog's page choice under a private X server and a private print server.

Run by CTest from the repository root: print_page_choice_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, cupsd or the poppler tools are missing. On a nine-page document:
- another printer is chosen and "Current page" is clicked where it was drawn right then; the
  printer's own settings come in meanwhile, and the click still chooses Current page: one sheet
  reaches the queue;
- a click into the Pages field while another choice holds, and "2-3" typed: the field holds it,
  Pages is chosen and two sheets reach the queue.
Screenshots go to the build folder as e2e_print_page_choice_*.png.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, labelled, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settle)
from printing_e2e import HoldingProxy, PrintServer, choose, click, one  # noqa: E402

SOURCE = os.path.join(CORPUS, "filters", "image-streams-small.pdf")


class SlowProxy(HoldingProxy):
    """Passes the connections through; while `slow` is set, each new request waits a while
    first, as a busy print server answers: the chosen printer's settings come late."""

    def __init__(self, folder, server_socket):
        super().__init__(folder, server_socket)
        self.slow = False

    def pipe(self, source, target, to_server):
        if to_server and self.slow:
            time.sleep(1.5)
        super().pipe(source, target, to_server)


def chosen(driver, label):
    return one(driver, label).get("toggled") == "true"


def printed_pages(server, after):
    """The page count of the queue's file once a job newer than `after` has finished."""
    def finished():
        if not os.path.exists(server.output) or os.path.getmtime(server.output) <= after:
            return None
        if "File-" in server.tool("lpstat", "-o"):
            return None
        return True
    poll("the queue's file", finished, 60)
    info = subprocess.run(["pdfinfo", server.output], check=True, capture_output=True,
                          text=True).stdout
    return next(int(line.split()[1]) for line in info.splitlines() if line.startswith("Pages:"))


def print_to_file(driver, server):
    before = os.path.getmtime(server.output) if os.path.exists(server.output) else 0
    time.sleep(0.05)
    click(driver, "Print", "Button")
    poll("the closed dialog", lambda: driver.state().get("dialog") != "Print", 60)
    return printed_pages(server, before)


def run(program, temp, display):
    cups_folder = tempfile.mkdtemp(prefix="folionix-print-choice-cups-")
    server = PrintServer(os.path.join(cups_folder, "server"))
    proxy = None
    try:
        proxy = SlowProxy(server.dir, server.socket)
        with running_program(program, temp, display, CUPS_SERVER=proxy.socket) as (app, driver):
            driver.ok("ui.open", {"path": os.path.abspath(SOURCE)})
            poll("the document", lambda: any(d.get("active") and d["pages"] == 9
                                             for d in driver.state()["documents"]))
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")
            poll("the default printer", lambda: any(
                w.get("value") == "Duplex" for w in labelled(driver, "Printer", "ComboBox")), 30)
            settle(driver, 0.5)

            # The rows as the person sees them the moment the printer is chosen: the new
            # printer's settings are still being read.
            proxy.slow = True
            choose(driver, "Printer", "File")
            aimed = one(driver, "Current page")["rect"]
            poll("File's own settings", lambda: labelled(driver, "Print Quality"), 30)
            proxy.slow = False
            settle(driver, 0.3)
            now = one(driver, "Current page")["rect"]
            save_screenshot(driver, program, "e2e_print_page_choice_settings.png")
            check(now == aimed, f"Current page moved from {aimed} to {now} as the settings came")
            driver.ok("ui.click", {"x": (aimed[0] + aimed[2]) / 2,
                                   "y": (aimed[1] + aimed[3]) / 2})
            poll("Current page chosen", lambda: chosen(driver, "Current page"), 10)
            poll("one sheet", lambda: labelled(driver, "Sheet 1 of 1"), 10)
            sheets = print_to_file(driver, server)
            check(sheets == 1, f"{sheets} sheets printed for the current page")

            # The field is clicked while Current page holds (kept from the last opening).
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the Print dialog again", lambda: driver.state().get("dialog") == "Print")
            # The dialog opens on the default printer again; File is chosen anew and its settings
            # are waited for (a slow machine may never show the last dialog's printer meanwhile).
            poll("the default printer again", lambda: any(
                w.get("value") == "Duplex" for w in labelled(driver, "Printer", "ComboBox")), 30)
            choose(driver, "Printer", "File")
            poll("File's settings again", lambda: labelled(driver, "Print Quality"), 30)
            check(chosen(driver, "Current page"), "Current page is kept from the last opening")
            click(driver, "Pages range", "TextInput")
            settle(driver, 0.2)
            driver.ok("ui.type", {"text": "2-3"})
            settle(driver, 0.3)
            save_screenshot(driver, program, "e2e_print_page_choice_range.png")
            field = one(driver, "Pages range", "TextInput")
            check(field.get("value") == "2-3", f"the field holds {field.get('value')!r}")
            check(chosen(driver, "Pages"), "Pages is chosen")
            check(not chosen(driver, "All") and not chosen(driver, "Current page"),
                  "the other choices are off")
            poll("two sheets", lambda: labelled(driver, "Sheet 1 of 2"), 10)
            sheets = print_to_file(driver, server)
            check(sheets == 2, f"{sheets} sheets printed for pages 2-3")
            driver.ok("ui.quit")
    finally:
        if proxy:
            proxy.stop()
        server.stop()
        shutil.rmtree(cups_folder, ignore_errors=True)


def main():
    if not all(os.path.exists(tool) for tool in ("/usr/sbin/cupsd", "/usr/sbin/lpadmin")):
        print("cupsd is not installed: skipped")
        return 77
    return run_on_xvfb("print_page_choice", ("Xvfb", "pdfinfo"), True, run)


if __name__ == "__main__":
    sys.exit(main())
