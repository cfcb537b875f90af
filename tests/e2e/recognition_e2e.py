#!/usr/bin/env python3
"""Text recognition from the window, under a private X server.

Run by CTest from the repository root: recognition_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
mutool, qpdf or pdftotext is missing or the shared corpus is not there. Makes scans (pages drawn
as pictures only) of corpus pages, then:
- recognises the open scan through the Recognize Text dialog: the status line counts the words,
  the undo name is "Recognize text", and the saved file reads "Potato 0" by pdftotext;
- recognises two scans and a file that is not a PDF into a folder that already holds a file of
  one scan's name: that file is kept, the copy goes beside it, each copy passes qpdf --check and
  reads its words by pdftotext, the inputs are unchanged and the failure is named.
Screenshots go to the build folder as e2e_recognition_*.png.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, write_pdf, CORPUS, active_document, answer_unsaved_prompts, check, click_widget,
                            labelled, poll, read_ppm, run_on_xvfb, running_program,
                            save_screenshot, settled_page)  # noqa: E402

POTATOES = os.path.join(CORPUS, "structure", "page-labels-and-outlines.pdf")
LABELS = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def scan(source, pages, path):
    """The first pages of `source` drawn at 200 dpi, each stored as one picture filling a
    letter-sized page."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    with tempfile.TemporaryDirectory() as drawn:
        subprocess.run(["mutool", "draw", "-q", "-r", "200", "-c", "rgb", "-o",
                        os.path.join(drawn, "p%d.ppm"), source, f"1-{pages}"], check=True)
        for page in range(1, pages + 1):
            width, height, rows = read_ppm(os.path.join(drawn, f"p{page}.ppm"))
            data = zlib.compress(b"".join(rows), 6)
            image = len(objects) + 1
            objects.append(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace "
                           b"/DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\n"
                           b"stream\n" % (width, height, len(data)) + data + b"\nendstream")
            w, h = width * 72.0 / 200, height * 72.0 / 200
            content = b"q %.2f 0 0 %.2f 0 0 cm /Im Do Q" % (w, h)
            objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
            kids.append(len(objects) + 1)
            objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Contents %d 0 R "
                           b"/Resources << /XObject << /Im %d 0 R >> >> >>"
                           % (w, h, len(objects), image))
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    write_pdf(path, objects)


def status(driver):
    return driver.state().get("notice") or ""


def status_starting(driver, prefix):
    text = status(driver)
    return text if text.startswith(prefix) else None


def text_of(path):
    return subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                          text=True).stdout


def qpdf_check(path):
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check {path}: {checked.stdout[-400:]}")


def recognise_open_document(driver, program, path):
    driver.ok("ui.open", {"path": path})
    poll("the scan open", lambda: active_document(driver.state(), "potatoes.pdf"))
    poll("the settled page", lambda: settled_page(driver))
    check("Potato" not in text_of(path), "the scan has no text before recognition")
    driver.ok("ui.command", {"id": "ocr.recognize"})
    run = poll("the Recognize Text dialog",
               lambda: [w for w in labelled(driver, "Recognize text") if w.get("enabled", True)])
    save_screenshot(driver, program, "e2e_recognition_dialog.png")
    click_widget(driver, run[0])
    done = poll("the page job's summary", lambda: status_starting(driver, "Recognized "), 120)
    check(done == "Recognized 2 words on 1 page", f"the summary: {done!r}")
    check(undo_step(driver) == "Recognize text",
          "the undo name")
    save_screenshot(driver, program, "e2e_recognition_page.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved scan",
         lambda: not (active_document(driver.state(), "potatoes.pdf") or {"dirty": True})["dirty"])
    qpdf_check(path)
    check("Potato 0" in text_of(path), f"the saved scan's text: {text_of(path)!r}")


def recognise_files(driver, program, inputs, folder):
    kept = os.path.join(folder, "potatoes.pdf")
    before = {path: open(path, "rb").read() for path in inputs}
    driver.ok("ui.command", {"id": "ocr.recognize_batch"})
    summary = poll("the batch summary", lambda: status_starting(driver, "Recognized "), 180)
    save_screenshot(driver, program, "e2e_recognition_files.png")
    check(summary.startswith("Recognized 8 words in 2 files; failed: notes.pdf: "),
          f"the batch summary: {summary!r}")
    for path in inputs:
        check(open(path, "rb").read() == before[path], f"{path} unchanged")
    check(filecmp.cmp(kept, inputs[0], shallow=False), "the file already in the folder is kept")
    beside = os.path.join(folder, "potatoes (2).pdf")
    pages = os.path.join(folder, "pages.pdf")
    for out, words in ((beside, "Potato 0"), (pages, "Original page 2")):
        qpdf_check(out)
        check(words in text_of(out), f"{out} reads {words!r}: {text_of(out)!r}")
    check(not os.path.exists(os.path.join(folder, "notes.pdf")), "nothing written for notes.pdf")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    out = os.path.join(temp, "out")
    os.makedirs(work)
    os.makedirs(out)
    opened = os.path.join(work, "open", "potatoes.pdf")
    os.makedirs(os.path.dirname(opened))
    scan(POTATOES, 1, opened)
    potatoes = os.path.join(work, "potatoes.pdf")
    shutil.copyfile(opened, potatoes)
    shutil.copyfile(opened, os.path.join(out, "potatoes.pdf"))
    pages = os.path.join(work, "pages.pdf")
    scan(LABELS, 2, pages)
    notes = os.path.join(work, "notes.pdf")
    with open(notes, "w") as f:
        f.write("not a PDF\n")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write("\t".join((potatoes, notes, pages)) + "\n" + out + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        recognise_files(driver, program, [potatoes, notes, pages], out)
        recognise_open_document(driver, program, opened)
        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
            answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("recognition", ("Xvfb", "mutool", "qpdf", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
