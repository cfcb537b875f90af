#!/usr/bin/env python3
"""Printing from the Print dialog, under a private X server and a private print server.

Run by CTest from the repository root: printing_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
cupsd, qpdf or the poppler tools are missing or the shared corpus is not there. Starts a cupsd of
its own in the test folder (queues "Duplex", "Plain" and "File", the last writing what it gets
into a file), opens the Print dialog on a 30-page document, checks its printer list against
lpstat, shows every sizing mode, previews pages 2-5 two to a sheet with their pictures, prints
them to "File" (holding the document back on its way to the server while the progress card names
the sheet being sent) with a quality chosen among the queue's own settings, and checks the sheets
and the options that arrive, then saves the same sheets as a PDF through the scripted picker. Screenshots go to the build folder as e2e_print_*.png.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, Failure, active, check, click_widget, labelled,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot)

SOURCE = os.path.join(CORPUS, "structure", "page-labels-and-outlines.pdf")

# A queue whose PDF arrives as it was sent: gziptoany copies what is not compressed.
PASS_THROUGH_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FILE.PPD"
*Manufacturer: "Test"
*Product: "(File)"
*ModelName: "File"
*ShortNickName: "File"
*NickName: "File"
*PSVersion: "(3010.000) 0"
*ColorDevice: True
*DefaultColorSpace: RGB
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
*PaperDimension A4: "595 842"
*OpenGroup: Finishing/Finishing
*OpenUI *Finish/Finish: PickOne
*DefaultFinish: Matte
*Finish Matte/Matte: ""
*Finish Glossy/Glossy: ""
*CloseUI: *Finish
*CloseGroup: Finishing
*OpenGroup: Quality/Print Quality
*OpenUI *PrintQuality/Quality: PickOne
*DefaultPrintQuality: Normal
*PrintQuality Draft/Draft: ""
*PrintQuality Normal/Normal: ""
*PrintQuality Best/Best: ""
*CloseUI: *PrintQuality
*CloseGroup: Quality
"""


class PrintServer:
    """cupsd in `folder`, listening on a socket there, stopped by its pid."""

    def __init__(self, folder):
        self.dir = folder
        for sub in ("spool", "cache", "state", "logs", "out", "ppd"):
            os.makedirs(os.path.join(folder, sub))
        # The server runs its queues as lp: it writes into out/ and reads the folder.
        os.chmod(os.path.join(folder, "out"), 0o777)
        os.chmod(folder, 0o755)
        os.chmod(os.path.dirname(folder), 0o755)
        with open(os.path.join(folder, "cups-files.conf"), "w") as f:
            f.write(f"ServerRoot {folder}\nRequestRoot {folder}/spool\nTempDir {folder}/spool\n"
                    f"CacheDir {folder}/cache\nStateDir {folder}/state\n"
                    f"AccessLog {folder}/logs/access_log\nErrorLog {folder}/logs/error_log\n"
                    f"PageLog {folder}/logs/page_log\nFileDevice Yes\nSystemGroup root\n")
        with open(os.path.join(folder, "cupsd.conf"), "w") as f:
            # DirtyCleanInterval 0: each job's attributes are written out at once.
            f.write(f"Listen {folder}/cups.sock\nBrowsing No\nWebInterface No\nLogLevel warn\n"
                    "DirtyCleanInterval 0\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                    "</Policy>\n")
        with open(os.path.join(folder, "ppd", "file.ppd"), "w") as f:
            f.write(PASS_THROUGH_PPD)
        self.socket = os.path.join(folder, "cups.sock")
        self.process = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", os.path.join(folder, "cupsd.conf"),
             "-s", os.path.join(folder, "cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll("the print server's socket", lambda: os.path.exists(self.socket))
        self.output = os.path.join(folder, "out", "job.pdf")
        self.tool("lpadmin", "-p", "Duplex", "-E", "-v", "file:///dev/null",
                  "-m", "drv:///sample.drv/generic.ppd", "-o", "Option1=True")
        self.tool("lpadmin", "-p", "Plain", "-E", "-v", "file:///dev/null",
                  "-m", "drv:///sample.drv/generic.ppd")
        self.tool("lpadmin", "-p", "File", "-E", "-v", "file://" + self.output,
                  "-P", os.path.join(folder, "ppd", "file.ppd"))

    def tool(self, *args):
        # The queue tools read no default printer of the user's or the machine's own.
        home = os.path.join(self.dir, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, CUPS_SERVER=self.socket, CUPS_SERVERROOT=self.dir, HOME=home)
        return subprocess.run(args, env=env, check=True, capture_output=True, text=True).stdout

    def job_attributes(self):
        """The last job's attributes as the server keeps them (its control file, plain IPP):
        name to the list of values, integers as numbers and the rest as text."""
        spool = os.path.join(self.dir, "spool")
        control = max((n for n in os.listdir(spool) if n.startswith("c")), default=None)
        if control is None:
            return {}
        with open(os.path.join(spool, control), "rb") as f:
            data = f.read()
        found, at, name = {}, 8, None
        while at < len(data) and data[at] != 0x03:
            tag = data[at]
            if tag < 0x10:  # a group of attributes begins
                at += 1
                continue
            length = int.from_bytes(data[at + 1:at + 3], "big")
            if length:
                name = data[at + 3:at + 3 + length].decode("utf-8", "replace")
            at += 3 + length
            size = int.from_bytes(data[at:at + 2], "big")
            value = data[at + 2:at + 2 + size]
            at += 2 + size
            found.setdefault(name, []).append(
                int.from_bytes(value, "big") if tag in (0x21, 0x23) else
                value.decode("utf-8", "replace"))
        return found

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait()


class HoldingProxy:
    """Passes the program's print-server connections through to the server. Once `hold` is set,
    the next document's data ("%PDF-" onwards) waits until `release`, so the job stays in
    progress for as long as the test needs to see it."""

    def __init__(self, folder, server_socket):
        self.socket = os.path.join(folder, "proxy.sock")
        self.server = server_socket
        self.hold = threading.Event()
        self.held = threading.Event()
        self.release = threading.Event()
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.socket)
        self.listener.listen(16)
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            upstream.connect(self.server)
            threading.Thread(target=self.pipe, args=(client, upstream, True), daemon=True).start()
            threading.Thread(target=self.pipe, args=(upstream, client, False), daemon=True).start()

    def pipe(self, source, target, to_server):
        tail = b""
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if to_server and self.hold.is_set() and b"%PDF-" in tail + data:
                    self.hold.clear()
                    self.held.set()
                    self.release.wait()
                tail = data[-4:]
                target.sendall(data)
        except OSError:
            pass
        try:
            target.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    def stop(self):
        self.release.set()
        self.listener.close()


def thumbnails(driver):
    tab = active(driver)
    return tab["raster_memory"]["thumbnail_count"] if tab else 0


def status(driver):
    return driver.state().get("notice") or ""


def one(driver, label, role=None):
    """The widget labelled so; of several (a menu and a list entry), the lowest on screen."""
    found = poll(f"the widget {label!r}", lambda: labelled(driver, label, role))
    return max(found, key=lambda w: w["rect"][1])


def click(driver, label, role=None):
    click_widget(driver, one(driver, label, role))


def choose(driver, combo, entry):
    """Opens the combo box named `combo` and picks `entry`. Under load a click can come before
    the box takes it, so the box is clicked again while its list has not shown."""
    for _ in range(5):
        click(driver, combo)
        try:
            poll(f"the entry {entry!r}", lambda: labelled(driver, entry), 5)
            break
        except Failure:
            continue
    click(driver, entry)
    settle(driver, 0.2)


def pdf_pages(path):
    """The page count and each page's size (width, height) by pdfinfo."""
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "100", path], check=True,
                         capture_output=True, text=True).stdout
    pages = int(next(line.split()[-1] for line in out.splitlines() if line.startswith("Pages:")))
    sizes = []
    for line in out.splitlines():
        if line.startswith("Page") and " size:" in line:
            fields = line.split(":", 1)[1].split()
            sizes.append((round(float(fields[0])), round(float(fields[2]))))
    return pages, sizes


def half_text(path, page, left):
    """The text of the left or right half of a landscape letter sheet."""
    x = 0 if left else 396
    return subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-x", str(x), "-y", "0",
                           "-W", "396", "-H", "612", path, "-"], check=True, capture_output=True,
                          text=True).stdout.strip()


def check_two_up_sheets(path):
    with open(path, "rb") as f:
        check(f.read(5) == b"%PDF-", f"{path} holds a PDF")
    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    pages, sizes = pdf_pages(path)
    check(pages == 2 and sizes == [(792, 612), (792, 612)], f"two landscape sheets: {sizes}")
    halves = [half_text(path, s, left) for s in (1, 2) for left in (True, False)]
    check(halves == ["Potato 1", "Potato 2", "Potato 3", "Potato 4"], f"the halves read {halves}")


def run(program, temp, display):
    # The server runs its queues as lp, which must reach the folder: not under the private
    # 0700 test folder.
    cups_folder = tempfile.mkdtemp(prefix="folionix-print-e2e-cups-")
    server = PrintServer(os.path.join(cups_folder, "server"))
    proxy = None
    try:
        work = os.path.join(temp, "work")
        os.makedirs(work)
        source = os.path.join(work, "potatoes.pdf")
        shutil.copyfile(SOURCE, source)
        os.chmod(source, 0o644)
        saved = os.path.join(work, "sheets.pdf")
        picker = os.path.join(work, "answers")
        with open(picker, "w") as f:
            f.write(saved + "\n")
        queues = sorted(line.split()[1] for line in server.tool("lpstat", "-p").splitlines()
                        if line.startswith("printer "))
        check(queues == ["Duplex", "File", "Plain"], f"queues {queues}")

        proxy = HoldingProxy(server.dir, server.socket)
        with running_program(program, temp, display, CUPS_SERVER=proxy.socket,
                             FOLIONIX_PICKER="script:" + picker) as (app, driver):
            driver.ok("ui.open", {"path": source})
            poll("the document", lambda: any(d.get("active") and d["pages"] == 30
                                             for d in driver.state()["documents"]))
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the Print dialog", lambda: driver.state().get("dialog") == "Print")
            save_screenshot(driver, program, "e2e_print_dialog.png")
            # The list arrives while the box is open. Under load the dialog may still grow (the
            # chosen queue's own settings come in below the printer row) when the box is clicked,
            # so the click can miss: the box is clicked again while the list has not shown.
            for _ in range(8):
                click(driver, "Printer")
                try:
                    poll("the printer list", lambda: labelled(driver, "Duplex"), 5)
                    break
                except Failure:
                    continue
            poll("the printer list", lambda: labelled(driver, "Duplex"), 5)
            for queue in queues:
                one(driver, queue)
            check(labelled(driver, "Save as PDF"), "Save as PDF is offered")
            save_screenshot(driver, program, "e2e_print_printers.png")
            click(driver, "File")
            poll("the closed printer box", lambda: not labelled(driver, "Duplex"))
            # The queue's own settings, read from the server, under their groups' headings.
            poll("the driver's settings", lambda: labelled(driver, "Print Quality"), 30)
            check(labelled(driver, "Finishing"), "the Finishing group is shown")
            # They close the settings column, below the rows a click may aim at while they are
            # read: the window is made as tall as the screen so that the dialog shows them whole.
            driver.ok("ui.resize", {"width": 1600, "height": 1000})
            settle(driver, 0.5)
            # The row's label and its box share the driver's text: the box is taken by its role.
            click(driver, "Quality", "ComboBox")
            poll("the entry 'Best'", lambda: labelled(driver, "Best"), 10)
            click(driver, "Best")
            poll("the quality chosen", lambda: any(
                w.get("value") == "Best" for w in labelled(driver, "Quality", "ComboBox")))
            save_screenshot(driver, program, "e2e_print_driver_settings.png")

            click(driver, "Pages")
            field = one(driver, "Pages range")
            driver.ok("ui.focus", {"id": field["id"]})
            # The document's page labels come before numbers and one page is labelled "2":
            # "+2" is the page number.
            driver.ok("ui.type", {"text": "+2-5"})
            for mode in ("Size", "Poster", "Booklet", "Label", "Multiple"):
                click(driver, mode)
                settle(driver)
                save_screenshot(driver, program, f"e2e_print_mode_{mode.lower()}.png")
            # Label mode turned the paper to the 4 x 6 in label: back to US Letter.
            choose(driver, "Paper", "US Letter")
            poll("two sheets", lambda: labelled(driver, "Sheet 1 of 2"))
            # The preview draws the sheet's pages from the tab's thumbnails, which it orders.
            poll("the first sheet's pictures", lambda: thumbnails(driver) >= 2, 60)
            save_screenshot(driver, program, "e2e_print_preview_first.png")
            click(driver, "\u203a")
            poll("the second sheet", lambda: labelled(driver, "Sheet 2 of 2"))
            poll("the second sheet's pictures", lambda: thumbnails(driver) >= 4, 60)
            save_screenshot(driver, program, "e2e_print_two_up.png")
            # Ticked, the preview draws the pages' grey pictures; unticked, their own again.
            click(driver, "Print in grayscale")
            poll("the grey box ticked", lambda: one(driver, "Print in grayscale").get("toggled")
                 == "true")
            time.sleep(1)
            save_screenshot(driver, program, "e2e_print_grey_preview.png")
            click(driver, "Print in grayscale")
            poll("the grey box unticked", lambda: one(driver, "Print in grayscale").get("toggled")
                 != "true")

            # While the queue is taking the document, the progress card names the sheet being
            # sent and the automation's state reports it.
            proxy.hold.set()
            click(driver, "Print", "Button")
            sending = "Sending sheet 1 of 2 to File\u2026"
            # The job reports its first sheet before it connects: wait for the document to
            # reach the proxy, after which the progress cannot move on until it is released.
            poll("the document held back", proxy.held.is_set, 60)
            # A print card has no Cancel: the queue holds the document once it is sent.
            poll("the progress", lambda: driver.state().get("progress")
                 == {"fraction": 0.0, "label": sending, "cancellable": False, "cancel": None})
            poll("the progress card", lambda: labelled(driver, sending))
            # The card over the middle of the window names the sheet.
            height = driver.state()["window"]["height"]
            poll("the card over the window", lambda: [
                w for w in labelled(driver, sending)
                if height / 3 < (w["rect"][1] + w["rect"][3]) / 2 < height * 2 / 3])
            check(status(driver) != sending, "the status line does not repeat the progress")
            # The card is the job's one progress display: no toast shows it a second time.
            bars = driver.ok("ui.inspect", {"role": "ProgressIndicator"})["widgets"]
            check(len(labelled(driver, sending)) == 1 and len(bars) == 1,
                  f"one display of the print job's progress: {bars}")
            save_screenshot(driver, program, "e2e_print_sending.png")
            proxy.release.set()
            poll("the sent message",
                 lambda: status(driver) == "Sent to File: spooled 2 sheet(s)", 120)
            check(not driver.state().get("dialog"), "the dialog closed")
            poll("the queue's file", lambda: os.path.exists(server.output)
                 and "File-" not in server.tool("lpstat", "-o"), 60)
            check_two_up_sheets(server.output)
            completed = server.tool("lpstat", "-W", "completed", "-o")
            check("File-" in completed, f"the finished job: {completed!r}")
            # The dialog's paper, copies, sides and colour went with the job.
            wanted = {"media": ["na_letter_8.5x11in"], "copies": [1], "sides": ["one-sided"],
                      "print-color-mode": ["color"], "PrintQuality": ["Best"]}
            poll(f"the job's attributes {wanted}", lambda: all(
                server.job_attributes().get(k) == v for k, v in wanted.items()), 30)

            # The same choices again: saved as a PDF instead.
            driver.ok("ui.command", {"id": "print.dialog"})
            poll("the Print dialog again", lambda: driver.state().get("dialog") == "Print")
            poll("the choices kept", lambda: labelled(driver, "Sheet 1 of 2"))
            # This opening reads the printers again, and their list may arrive while the box is
            # open: the rows stay where they were, so one pick is enough.
            choose(driver, "Printer", "Save as PDF")
            poll("the save button", lambda: labelled(driver, "Save as PDF", "Button"))
            save_screenshot(driver, program, "e2e_print_save_pdf.png")
            click(driver, "Save as PDF", "Button")
            poll("the saved message",
                 lambda: status(driver) == f"Saved the print-ready PDF to {saved}", 60)
            check_two_up_sheets(saved)
            driver.ok("ui.quit")
    finally:
        if proxy:
            proxy.stop()
        server.stop()
        shutil.rmtree(cups_folder, ignore_errors=True)


def main():
    if not all(os.path.exists(tool) for tool in ("/usr/sbin/cupsd", "/usr/sbin/lpadmin",
                                                 "/usr/bin/lpstat")):
        print("cupsd is not installed: skipped")
        return 77
    return run_on_xvfb("printing", ("Xvfb", "qpdf", "pdfinfo", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
