#!/usr/bin/env python3
"""Number pages, Replace Pages, Keyboard shortcuts and the comment summary and compare dialogs
driven through the automation socket under a private X server.

Run by CTest from the repository root: dialogs_pages_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. Numbers the first page of an eleven-page document, replaces
it with the first page of another file picked through the scripted picker, saves the result and
checks its page labels with qpdf and its first page with pdfinfo. Saves a screenshot of each
dialog.
"""

import json
import os
import shutil
import subprocess
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (click_close, answer_unsaved_prompts, run_on_xvfb, CORPUS, WAIT, check, poll, running_program,
                            labelled, save_screenshot)  # noqa: E402

ELEVEN = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
BOXES = os.path.join(CORPUS, "pages", "boxes.pdf")  # eight pages of 572 x 732
ANNOTATED = os.path.join(CORPUS, "annots", "annotated-simple.pdf")


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def widget(driver, label, role):
    for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]:
        if w.get("label") == label and w.get("role") == role:
            return w
    return None


def documents(driver):
    return driver.state()["documents"]


def dialog_shows(driver, printed, shown):
    poll(f"the {printed} dialog", lambda: driver.state()["dialog"] == printed)
    poll(f"the {printed} dialog's body", lambda: shown in labels(driver))


def close_with(driver, button):
    if button == "Close":
        click_close(driver)
    else:
        driver.ok("ui.click", {"label": button})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)


def page_labels(path):
    out = subprocess.run(["qpdf", "--json", "--json-key=pagelabels", path], capture_output=True,
                         text=True, check=True).stdout
    return json.loads(out)["pagelabels"]


def first_page_size(path):
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "1", path], capture_output=True, text=True,
                         check=True).stdout
    return [line.split(":", 1)[1].split("pts")[0].strip() for line in out.splitlines()
            if line.startswith("Page    1 size")][0]


def write_png(path, width, height):
    """A grey RGB picture."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    rows = b"".join(b"\x00" + b"\x80" * (width * 3) for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    eleven = os.path.join(work, "eleven.pdf")
    shutil.copyfile(ELEVEN, eleven)
    saved = os.path.join(work, "numbered.pdf")
    picture = os.path.join(work, "dot.png")
    write_png(picture, 144, 72)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(BOXES + "\n" + saved + "\n" + picture + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": eleven})
        poll("the document", lambda: len(documents(driver)) == 1)

        # Keyboard shortcuts: the registry's rows, then the page view's own keys.
        driver.ok("ui.set", {"key": "dialog", "value": "shortcuts"})
        dialog_shows(driver, "Shortcuts", "Keyboard shortcuts")
        shown = labels(driver)
        check("Ctrl+O" in shown and "Open" in shown, "the registry's first row")
        check("Select all pages (Organize)" in shown, "the page view's last row")
        save_screenshot(driver, program, "e2e_dialog_shortcuts.png")
        close_with(driver, "Close")

        # Number pages: the current page gets the prefix "A-" and the number 1.
        driver.ok("ui.command", {"id": "page.number"})
        dialog_shows(driver, "NumberPages", "Labels: 1. Later pages keep their labels.")
        prefix = widget(driver, "Prefix", "TextInput")
        check(prefix is not None, "the prefix field")
        driver.ok("ui.focus", {"id": prefix["id"]})
        driver.ok("ui.type", {"text": "A-"})
        poll("the preview", lambda: "Labels: A-1. Later pages keep their labels." in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_number_pages.png")
        close_with(driver, "OK")
        poll("the numbered document", lambda: documents(driver)[0]["dirty"])

        # Replace Pages: the first page takes the first page of the picked file.
        driver.ok("ui.command", {"id": "page.replace"})
        dialog_shows(driver, "ReplacePages", "Replacement: pages of boxes.pdf")
        save_screenshot(driver, program, "e2e_dialog_replace_pages.png")
        close_with(driver, "OK")
        poll("eleven pages still", lambda: documents(driver)[0]["pages"] == 11)

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(saved) and not documents(driver)[0]["dirty"])
        ranges = page_labels(saved)
        check(ranges[0]["index"] == 0 and ranges[0]["label"].get("/P") == "u:A-" and
              ranges[0]["label"].get("/S") == "/D", f"first range: {ranges}")
        # The file's first range is a prefix alone ("pre-" on pages 1 to 4): pages 2 to 4 keep it.
        check(ranges[1]["index"] == 1 and ranges[1]["label"].get("/P") == "u:pre-" and
              "/S" not in ranges[1]["label"], f"later pages keep their labels: {ranges}")
        check([r["index"] for r in ranges[2:]] == [4, 8], f"later ranges stay: {ranges}")
        check(first_page_size(saved) == "572 x 732", f"page 1: {first_page_size(saved)}")

        # The comment summary options on a document with comments, and Compare files with the
        # first document as the older version.
        driver.ok("ui.open", {"path": ANNOTATED})
        poll("the second document", lambda: len(documents(driver)) == 2)
        driver.ok("ui.command", {"id": "comment.summarize"})
        dialog_shows(driver, "SummarizeComments", "Sort comments by:")
        save_screenshot(driver, program, "e2e_dialog_summarize.png")
        close_with(driver, "Cancel")
        driver.ok("ui.set", {"key": "dialog", "value": "compare-files"})
        dialog_shows(driver, "CompareFiles", "numbered.pdf")
        compare = widget(driver, "Compare", "Button")
        check(compare is not None and not compare.get("disabled"), "Compare has an old file")
        save_screenshot(driver, program, "e2e_dialog_compare.png")
        close_with(driver, "Cancel")

        # Create PDF from images: one picture picked, one page of 144 x 72 points at 72 DPI.
        driver.ok("ui.command", {"id": "create.images"})
        dialog_shows(driver, "CreateImages", "Selected image files: 1")
        save_screenshot(driver, program, "e2e_dialog_create_images.png")
        # The DPI note follows the custom row as one row follows another, with no extra space.
        above = labelled(driver, "Use 72 DPI (one point per pixel)")[0]["rect"]
        custom = labelled(driver, "Use custom DPI")[0]["rect"]
        field = labelled(driver, "Custom DPI")[0]["rect"]
        note = labelled(driver, "DPI sets the printed page size without resampling the image.")
        row_gap = custom[1] - above[3]
        note_gap = note[0]["rect"][1] - max(custom[3], field[3])
        check(abs(note_gap - row_gap) <= 1, f"note {note_gap} below the row, rows {row_gap} apart")
        close_with(driver, "Create")
        poll("the new document", lambda: len(documents(driver)) == 3)
        made = [d for d in documents(driver) if d["name"] == "dot.pdf"]
        check(made and made[0]["pages"] == 1, f"documents: {documents(driver)}")

        reply = driver.ok("ui.quit")
        if reply.get("needs_confirmation"):
            poll("the unsaved-changes prompt", lambda: "Don't save" in labels(driver))
        code = answer_unsaved_prompts(driver, app)
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("dialogs_pages", ("Xvfb", "qpdf", "pdfinfo"), True, run)


if __name__ == "__main__":
    sys.exit(main())
