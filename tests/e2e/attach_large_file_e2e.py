#!/usr/bin/env python3
"""Attaching a large file keeps the window answering, under a private X server.

Run by CTest from the repository root: attach_large_file_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or qpdf is missing. A one-page document gets a 150 MB file of random bytes through Attach
file and the picker; a second connection asks for the window's state every 0.1 s meanwhile: the
slowest answer stays within half a second (scaled by the machine's load), the window's card
tells of the attaching, and the attachment arrives as one comment. Save As writes
a copy that qpdf checks and whose embedded file qpdf gives back byte for byte. The
screenshot is saved in the build folder as e2e_attach_large_file.png.
"""

import hashlib
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_bound, check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, settled_page, shown_document, time_bound)
from script_values_e2e import Watch  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

FILE_BYTES = 150 * 1000 * 1000
SLOWEST_ANSWER = 0.5  # seconds


def write_page(path):
    write_pdf(path, {
        1: "<< /Type /Catalog /Pages 2 0 R >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    })


def body(program, temp, display):
    page = os.path.join(temp, "page.pdf")
    write_page(page)
    big = os.path.join(temp, "measurements.bin")
    with open(big, "wb") as f:
        f.write(os.urandom(FILE_BYTES))
    with open(big, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    saved = os.path.join(temp, "attached.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(big + "\n" + saved + "\n")
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.sock.settimeout(300)
        driver.ok("ui.open", {"path": page})
        shown = poll("the page", lambda: settled_page(driver))["rect"]
        driver.ok("ui.command", {"id": "comment.attach"})
        poll("the attach tool", lambda: driver.state().get("quick_tool") == "attach")
        watch = Watch(control, app.pid)
        began = time.monotonic()
        try:
            driver.ok("ui.click", {"x": (shown[0] + shown[2]) / 2, "y": (shown[1] + shown[3]) / 2})
            poll("the attachment", lambda: (shown_document(driver) or {}).get("dirty"), time_bound(120))
            took = time.monotonic() - began
        finally:
            watch.stop()
        print(f"attached {FILE_BYTES} bytes in {took:.1f} s, slowest answer {watch.slowest:.2f} s")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_attach_large_file.png")
        bound = answer_bound(SLOWEST_ANSWER)
        check(watch.slowest <= bound,
              f"the window went {watch.slowest:.2f} s without an answer (bound {bound:.2f} s)")
        check("attach" in watch.jobs, f"no card told of the attaching: {watch.jobs}")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: (shown_document(driver) or {}).get("name") == "attached.pdf",
             time_bound(120))

        driver.ok("ui.state")

    check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
          "qpdf --check fails on the saved copy")
    # The comment carries the file in its file specification's embedded stream.
    objects = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", saved],
                                        capture_output=True, check=True).stdout)["qpdf"][1]
    embedded = [key[len("obj:"):].split()[0] for key, value in objects.items()
                if (value.get("stream") or {}).get("dict", {}).get("/Type") == "/EmbeddedFile"]
    check(len(embedded) == 1, f"embedded file streams: {embedded}")
    shown = subprocess.run(["qpdf", f"--show-object={embedded[0]}", "--filtered-stream-data",
                            saved], capture_output=True)
    check(hashlib.sha256(shown.stdout).hexdigest() == digest,
          f"the embedded file differs ({len(shown.stdout)} bytes)")

if __name__ == "__main__":
    sys.exit(run_on_xvfb("attach_large_file", ("Xvfb", "qpdf"), False, body))
