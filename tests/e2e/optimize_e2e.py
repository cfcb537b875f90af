#!/usr/bin/env python3
"""Reduce file size run for real, under a private X server.

Run by CTest from the repository root: optimize_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
qpdf is missing or the shared corpus is not there. Reduces a corpus file with large pictures and
saves the copy where the scripted picker answers, checks the status line and the saved file
with qpdf, audits the copy's space, runs the Optimizer on a compact file (nothing to gain: no copy is offered),
then starts a reduction of a file made here with many large
pictures and cancels it: nothing is saved, and the document and its file are as they were. Screenshots go to the build folder as
e2e_optimize_*.png.
"""

import os
import re
import shutil
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, write_pdf, CORPUS, active_document, answer_unsaved_prompts, check, labelled, click_widget, poll,
                            run_on_xvfb, running_program, save_screenshot)  # noqa: E402

SOURCE = os.path.join(CORPUS, "big", "side-by-side-subfig.pdf")


def picture_pdf(path, pages, side):
    """A PDF of `pages` pages, each drawing its own side × side RGB picture in a 3-inch square."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for page in range(pages):
        rows = bytearray()
        for y in range(side):
            rows += bytes(((x * 7 + y * 3 + page * 40) % 256) for x in range(side * 3))
        data = zlib.compress(bytes(rows), 1)
        image = len(objects) + 1
        objects.append(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace "
                       b"/DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\n"
                       b"stream\n" % (side, side, len(data)) + data + b"\nendstream")
        content = b"q 216 0 0 216 100 300 cm /Im Do Q"
        contents = len(objects) + 1
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        kids.append(len(objects) + 1)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                       b"/Resources << /XObject << /Im %d 0 R >> >> >>" % (contents, image))
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    write_pdf(path, objects)


def compact_pdf(path):
    """One page of text whose content is already compressed: nothing for an optimiser to win."""
    content = zlib.compress(b"BT /F1 12 Tf 72 700 Td (Nothing to gain here) Tj ET", 9)
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
               b"/Resources << /Font << /F1 5 0 R >> >> >>",
               b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(content) + content +
               b"\nendstream",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def status(driver):
    return driver.state().get("notice") or ""


def documents(driver):
    return driver.state()["documents"]


def open_and_wait(driver, path, pages):
    driver.ok("ui.open", {"path": path})
    name = os.path.basename(path)
    poll(f"{name} open", lambda: any(d.get("active") and d["pages"] == pages
                                     and d.get("name", name) == name for d in documents(driver)))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    source = os.path.join(work, "subfig.pdf")
    shutil.copyfile(SOURCE, source)
    os.chmod(source, 0o644)
    many = os.path.join(work, "pictures.pdf")
    picture_pdf(many, 24, 1400)
    with open(many, "rb") as f:
        many_bytes = f.read()
    reduced = os.path.join(work, "subfig-small.pdf")
    never = os.path.join(work, "never.pdf")
    compact = os.path.join(work, "compact.pdf")
    compact_pdf(compact)
    not_larger = os.path.join(work, "not-larger.pdf")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(reduced + "\n" + not_larger + "\n" + never + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        open_and_wait(driver, source, 1)
        before = os.path.getsize(source)

        driver.ok("ui.command", {"id": "optimize.reduce"})
        # A loaded machine may take a while over the pictures.
        poll("the saved message", lambda: status(driver).startswith("Saved " + reduced), 120)
        saved = status(driver)
        save_screenshot(driver, program, "e2e_optimize_saved.png")
        match = re.match(r"Saved .*: (.+) \u2192 (.+) \((\d+)% smaller\)", saved)
        check(match is not None, f"the saved message: {saved!r}")
        check(saved.endswith("% smaller)"), f"a reduction reports the sizes only: {saved!r}")
        check(os.path.getsize(reduced) < before, "the copy is smaller")
        subprocess.run(["qpdf", "--check", reduced], check=True, capture_output=True)
        listing = subprocess.run(["pdfimages", "-list", reduced], check=True,
                                 capture_output=True, text=True).stdout.splitlines()[2:]
        ppi = [int(line.split()[12]) for line in listing]
        check(len(ppi) == 2 and abs(ppi[0] - 150) <= 2 and ppi[1] == 197, f"resolutions {ppi}")

        # The Space Audit of the reduced copy: its rows add up to the whole file.
        open_and_wait(driver, reduced, 1)
        driver.ok("ui.command", {"id": "optimize.advanced"})
        poll("the optimizer", lambda: driver.state().get("dialog") == "Optimize")
        click_widget(driver, poll("the optimizer's audit entry",
                                  lambda: labelled(driver, "Audit space usage…"))[0])
        poll("the audit's total row", lambda: labelled(driver, "100.00%"))
        save_screenshot(driver, program, "e2e_optimize_audit.png")
        click_widget(driver, labelled(driver, "OK")[0])
        poll("back in the optimizer", lambda: labelled(driver, "Audit space usage…"))
        click_widget(driver, labelled(driver, "Cancel")[0])
        poll("no dialog", lambda: not driver.state().get("dialog"))

        # A page of compressed text has nothing to give: the Optimizer keeps the original
        # rather than offer a rewrite that is no smaller.
        open_and_wait(driver, compact, 1)
        driver.ok("ui.command", {"id": "optimize.advanced"})
        poll("the optimizer", lambda: driver.state().get("dialog") == "Optimize")
        click_widget(driver, poll("the optimizer's OK", lambda: labelled(driver, "OK"))[0])
        poll("the optimizer's result", lambda: status(driver).startswith(
            ("This file is already", "Saved ", "Couldn't")), 60)
        save_screenshot(driver, program, "e2e_optimize_kept.png")
        check(status(driver).startswith("This file is already as small as it can be made ("),
              f"the kept-original message: {status(driver)!r}")
        check(not os.path.exists(not_larger), "no copy is saved when nothing was gained")

        # A long reduction cancelled from its progress card saves nothing.
        open_and_wait(driver, many, 24)
        driver.ok("ui.command", {"id": "optimize.reduce"})
        poll("the progress card", lambda: labelled(driver, "Cancel"))
        # The card over the middle of the window shows the job, and its Cancel stops it.
        height = driver.state()["window"]["height"]
        centred = poll("the card over the window", lambda: [
            w for w in labelled(driver, "Cancel")
            if height / 3 < (w["rect"][1] + w["rect"][3]) / 2 < height * 2 / 3])
        save_screenshot(driver, program, "e2e_optimize_progress.png")
        # The running job is shown once: one bar and one Cancel, the card's.
        bars = driver.ok("ui.inspect", {"role": "ProgressIndicator"})["widgets"]
        cancels = labelled(driver, "Cancel")
        check(len(bars) == 1 and len(cancels) == 1,
              f"one progress bar and one Cancel: {bars} {cancels}")
        click_widget(driver, centred[0])
        poll("the cancel message", lambda: status(driver) == "Optimization cancelled", 120)
        save_screenshot(driver, program, "e2e_optimize_cancelled.png")
        check(not os.path.exists(never), "a cancelled reduction saves nothing")
        # The document and its file are as they were before the reduction started.
        check(open(many, "rb").read() == many_bytes, "the cancelled file is unchanged")
        shown = active_document(driver.state(), "pictures.pdf")
        check(shown is not None and not shown["dirty"] and undo_step(driver) is None,
              f"the cancelled document is unchanged: {shown}")

        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("optimize", ("Xvfb", "qpdf", "pdfimages"), True, run)


if __name__ == "__main__":
    sys.exit(main())
