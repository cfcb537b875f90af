#!/usr/bin/env python3
"""The window while a long save runs, driven through the automation socket under a private X
server.

Run by CTest from the repository root: save_wait_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or mutool is missing. A file of 500,000 bookmarks made by the test is saved with Save As,
which runs on a worker: while the save runs the window answers for its state (how fast is
bench_window_busy's row), shows the save's progress card, moves to another page when asked, and
refuses to change the document; the card moves while the bytes are written. The first save is
cancelled: nothing is written, no temporary file is left and the status line says so. The second
runs to its end: the new file passes qpdf --check and mutool reads every bookmark. The screenshot
of the progress card is saved in the build folder as e2e_save_wait_saving.png.
"""

import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot)

# Large enough that a save runs for seconds: a chain of bookmarks saves at about 200,000 a second.
BOOKMARKS = 500000
PAGES = 3
FIRST = 3 + PAGES  # the outline's number; its bookmarks follow


def outline_pdf(path, items):
    """A PDF of PAGES pages whose outline is one flat list of `items` bookmarks."""
    kids = " ".join(f"{3 + p} 0 R" for p in range(PAGES))
    objects = {
        1: f"<< /Type /Catalog /Pages 2 0 R /Outlines {FIRST} 0 R >>",
        2: f"<< /Type /Pages /Kids [{kids}] /Count {PAGES} >>",
        FIRST: f"<< /Type /Outlines /First {FIRST + 1} 0 R /Last {FIRST + items} 0 R /Count {items} >>",
    }
    for p in range(PAGES):
        objects[3 + p] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"
    for i in range(items):
        n = FIRST + 1 + i
        links = (f" /Prev {n - 1} 0 R" if i else "") + (f" /Next {n + 1} 0 R" if i + 1 < items else "")
        objects[n] = f"<< /Title (Bookmark {i + 1}) /Parent {FIRST} 0 R /Dest [3 0 R /Fit]{links} >>"
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        out += f"{n} 0 obj\n{objects[n]}\nendobj\n".encode()
    xref = len(out)
    size = max(objects) + 1
    out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{offsets[n]:010d} 00000 n \n".encode() for n in range(1, size))
    out += f"trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as f:
        f.write(out)


def watch_save(driver, fractions=None):
    """Asks for the state until no save runs; returns the slowest answer and the longest the
    save was seen running. The card's fractions seen go into `fractions` when given."""
    slowest, seen = 0.0, 0.0
    deadline = time.monotonic() + 180
    while time.monotonic() < deadline:
        asked = time.monotonic()
        state = driver.state()
        slowest = max(slowest, time.monotonic() - asked)
        busy = state.get("busy")
        if not busy:
            return slowest, seen
        check(busy["job"] == "save" and 0 <= busy["fraction"] <= 1, f"while saving: {busy}")
        if fractions is not None:
            fractions.append(busy["fraction"])
        seen = max(seen, busy["seconds"])
        time.sleep(0.05)
    check(False, "the save did not end")
    return slowest, seen


def run(program, temp, display):
    source = os.path.join(temp, "bookmarks.pdf")
    outline_pdf(source, BOOKMARKS)
    out = os.path.join(temp, "out")
    os.makedirs(out)
    cancelled, saved = os.path.join(out, "cancelled.pdf"), os.path.join(out, "saved.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(f"{cancelled}\n{saved}\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": source})
        poll("the document's tab", lambda: driver.state()["active"])

        # The first save is cancelled while it runs.
        driver.ok("ui.command", {"id": "file.save_as"})
        busy = poll("the running save", lambda: driver.state().get("busy"))
        check(busy["job"] == "save", f"the busy state: {busy}")
        poll("the save under way", lambda: driver.state()["busy"]["seconds"] >= 0.3)
        # The document stays readable: the view moves to its last page while the save runs.
        driver.ok("ui.key", {"key": "End"})
        moved = poll("the last page shown", lambda: (lambda s: s["active"]["page"] == PAGES and s)(
            driver.state()))
        check(moved.get("busy"), "the save ended before the view moved; make the file larger")
        check(moved["progress"]["label"] == "Saving cancelled.pdf", f"the card: {moved['progress']}")
        # What would change it waits for the save.
        kind, refused = driver.call("ui.command", {"id": "edit.undo"})
        check(kind == "error" and refused == "Wait for the save of bookmarks.pdf to end",
              f"a command while saving: {refused}")
        save_screenshot(driver, program, "e2e_save_wait_saving.png")
        driver.ok("ui.command", {"id": "save.cancel"})
        slowest, _ = watch_save(driver)
        # Shown for its full time though the save's frame began long before.
        poll("the status line's word", lambda: driver.state()["notice"] ==
             "Saving was cancelled; nothing was written.")
        check(os.listdir(out) == [], f"a cancelled save left {os.listdir(out)}")

        # The second save runs to its end while the window keeps answering.
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the running save", lambda: driver.state().get("busy"))
        # Answers that say the save runs show the window answers during it; how fast is printed,
        # not judged, since a loaded machine slows every answer.
        fractions = []
        slowest, seen = watch_save(driver, fractions)
        check(seen > 0, "no answer came while the save ran")
        # The card moves while the bytes are written, the save's longest stage (its first half),
        # and never goes back.
        check(any(0 < f < 0.5 for f in fractions), f"the card did not move while writing: {fractions}")
        check(fractions == sorted(fractions), f"the card went back: {fractions}")
        poll("the saved file", lambda: os.path.exists(saved) and any(
            d["name"] == "saved.pdf" and not d["dirty"] for d in driver.state()["documents"]))
        check(glob.glob(os.path.join(out, ".*")) == [], "a temporary file was left")
        checked = subprocess.run(["qpdf", "--check", saved], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout[-400:]}")
        shown = subprocess.run(["mutool", "show", saved, "outline"], capture_output=True, text=True)
        check(len(shown.stdout.splitlines()) == BOOKMARKS, "the saved file lost bookmarks")
        print(f"save as of {BOOKMARKS} bookmarks ran {seen:.1f} s, slowest answer {slowest:.2f} s")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("save_wait", ["Xvfb", "qpdf", "mutool"], False, run))
