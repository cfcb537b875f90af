#!/usr/bin/env python3
"""A printer setting with 100,000 choices: its open list keeps the window answering, under Xvfb.

Run by CTest from the repository root: print_long_option_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or cupsd is missing. A private print server holds one queue, "Trays", whose driver offers a
"Tray" setting of 100,000 choices. The Print dialog shows it; with its list open the window is
asked for its state every 0.1 s for three seconds: the slowest answer stays under half a second
and the process grows by less than 100 MB, the first choices are in the list, and a choice picked
there becomes the box's value. The screenshot is saved in the build folder as
e2e_print_long_option.png.
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (Failure, SANITIZED, answer_bound, check, click_widget,  # noqa: E402
                            labelled, poll, resident_bound, run_on_xvfb, running_program,
                            save_screenshot, time_bound, write_pdf)
from printing_e2e import PrintServer, one  # noqa: E402

# The printing library grows its list of a setting's choices a step at a time, which a sanitizer
# build copies at each step: there the setting has 10,000 choices, read in seconds, not minutes.
CHOICES = 10_000 if SANITIZED else 100_000
SLOWEST_ANSWER_S = 0.5
MOST_GROWTH_MB = 100


def write_ppd(path):
    """A queue that takes PDF as it is, with one setting of CHOICES choices."""
    head = PASS_HEAD
    lines = [head, "*OpenUI *Tray/Tray: PickOne", "*DefaultTray: T1"]
    lines += [f'*Tray T{n}/Tray {n}: ""' for n in range(1, CHOICES + 1)]
    lines.append("*CloseUI: *Tray\n")
    with open(path, "w") as f:
        f.write("\n".join(lines))


PASS_HEAD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TRAYS.PPD"
*Manufacturer: "Test"
*Product: "(Trays)"
*ModelName: "Trays"
*ShortNickName: "Trays"
*NickName: "Trays"
*PSVersion: "(3010.000) 0"
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
"""


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def tray_box(driver):
    boxes = labelled(driver, "Tray", "ComboBox")
    return boxes[0] if boxes else None


def run(program, temp, display):
    cups_folder = tempfile.mkdtemp(prefix="folionix-print-long-e2e-cups-")
    server = PrintServer(os.path.join(cups_folder, "server"))
    try:
        ppd = os.path.join(server.dir, "ppd", "trays.ppd")
        write_ppd(ppd)
        server.tool("lpadmin", "-p", "Trays", "-E", "-v", "file:///dev/null", "-P", ppd)
        document = os.path.join(temp, "one.pdf")
        write_pdf(document, [b"<< /Type /Catalog /Pages 2 0 R >>",
                             b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"])
        with running_program(program, temp, display, CUPS_SERVER=server.socket) as (app, driver):
            driver.ok("ui.open", {"path": document})
            poll("the document", lambda: driver.state()["documents"])
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")
            # The printer list may still be arriving when the box is first clicked.
            for _ in range(8):
                click_widget(driver, one(driver, "Printer"))
                try:
                    poll("the printer list", lambda: labelled(driver, "Trays"), answer_bound(5))
                    break
                except Failure:
                    continue
            click_widget(driver, one(driver, "Trays"))
            poll("the Tray setting", lambda: tray_box(driver), time_bound(60))
            before = resident_mb(app.pid)
            # The driver's notes arrive with its settings and may move the box down after it is
            # first listed, so a click can miss it: the box is looked up again for each try.
            for _ in range(4):
                click_widget(driver, tray_box(driver))
                try:
                    poll("the first choices", lambda: labelled(driver, "Tray 2"), answer_bound(5))
                    break
                except Failure:
                    continue
            poll("the first choices", lambda: labelled(driver, "Tray 2"), answer_bound(5))
            slowest, grown, began = 0.0, 0.0, time.monotonic()
            while time.monotonic() - began < 3:
                asked = time.monotonic()
                driver.state()
                slowest = max(slowest, time.monotonic() - asked)
                grown = max(grown, resident_mb(app.pid) - before)
                time.sleep(0.1)
            save_screenshot(driver, program, "e2e_print_long_option.png")
            print(f"list open: slowest answer {slowest:.3f} s, grown {grown:.0f} MB")
            check(slowest <= answer_bound(SLOWEST_ANSWER_S), f"the slowest answer took {slowest:.2f} s")
            check(grown < resident_bound(MOST_GROWTH_MB), f"the open list grew the process by {grown:.0f} MB")
            click_widget(driver, one(driver, "Tray 3"))
            poll("the choice taken", lambda: (tray_box(driver) or {}).get("value") == "Tray 3")
            driver.ok("ui.quit")
    finally:
        server.stop()
        shutil.rmtree(cups_folder, ignore_errors=True)


def main():
    if not all(os.path.exists(tool) for tool in ("/usr/sbin/cupsd", "/usr/sbin/lpadmin")):
        print("cupsd is not installed: skipped")
        return 77
    return run_on_xvfb("print_long_option", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
