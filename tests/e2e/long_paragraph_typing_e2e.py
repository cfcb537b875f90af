#!/usr/bin/env python3
"""Typing into a paragraph of 100,000 words keeps the window answering, under Xvfb.

Run by CTest from the repository root: long_paragraph_typing_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf or pdftotext is missing. A page holds one ragged paragraph of WORDS words in
Helvetica. It is opened with Edit text at its first line and, once the page behind it is drawn,
letters are typed one at a time and then Delete pressed sixteen times, the window asked for its state after each key: the slowest
answer is printed and must stay within a frame's reach. While the paragraph stays open and
untouched, the processor time the program spends is measured and must be next to none. Then
Enter: the time until the edit is in the document is printed and bounded, and the saved copy holds
the typed word (pdftotext; qpdf --check). Every figure is printed before any is checked. The screenshot is saved in the build folder as
e2e_long_paragraph_typing.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (SANITIZED, active, answer_bound, check, choose_tool,  # noqa: E402
                            click_until_open_paragraph, page_to_screen, poll, run_on_xvfb,
                            paragraph_committed, running_program, save_screenshot,
                            settled_page, time_bound, write_pdf)

# The sanitizers' build draws such a page past the renderer's 20 s limit (the page is then
# skipped): it types into a tenth of it.
WORDS = 10_000 if SANITIZED else 100_000
PER_ROW = 50
ROWS = WORDS // PER_ROW
VOCABULARY = "the harbour records were bound in leather and kept in the office until it closed".split()
SIZE = (612.0, 72.0 + ROWS * 3.5)
TYPED = "Zebrafish"
IDLE_SECONDS = 5.0
# The README gives a commit at tens of thousands of characters a second or two; this paragraph
# has over half a million. The window goes on meanwhile, its card showing how far it is.
COMMIT_SECONDS = 3
KEY_SECONDS = 0.2


def paragraph_objects():
    """One page of ROWS lines of 3-point Helvetica, PER_ROW words each, as one paragraph."""
    lines = []
    for row in range(ROWS):
        lines.append(" ".join(VOCABULARY[(row * 7 + i) % len(VOCABULARY)] for i in range(PER_ROW)))
    body = " Tj T*\n".join(f"({line})" for line in lines)
    content = f"BT /F1 3 Tf 3.5 TL 36 {SIZE[1] - 40} Td\n{body} Tj\nET\n".encode()
    return [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {SIZE[0]} {SIZE[1]}] /Contents 4 0 R "
        f"/Resources << /Font << /F1 5 0 R >> >> >>".encode(),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]


def processor_seconds(pid):
    """User and system time the process has spent so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def answered_after(driver, key=None, text=None):
    """Hands the window one key or text and asks for its state: the seconds until it answered."""
    asked = time.monotonic()
    if key:
        driver.ok("ui.key", {"key": key})
    else:
        driver.ok("ui.type", {"text": text})
    driver.state()
    return time.monotonic() - asked


def run(program, temp, display):
    path = os.path.join(temp, "long.pdf")
    copy = os.path.join(temp, "long-saved.pdf")
    write_pdf(path, paragraph_objects())
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(copy + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app,
                                                                                         driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver), time_bound(120))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        click_until_open_paragraph(driver, page_to_screen(page, 60.0, SIZE[1] - 39.0, SIZE),
                                   "the long paragraph")
        poll("the paragraph laid out",
             lambda: active(driver)["canvas"].get("paragraph_preview_laid"), time_bound(180))
        # The first drawing of the page behind the paragraph has the software renderer of the
        # test's X server compile a shader (a tenth of a second, once per process): typing is
        # timed from there, and how long the page took is printed.
        opened = time.monotonic()
        poll("the page behind the paragraph",
             lambda: active(driver)["canvas"]["editor_backgrounds"]["text"], time_bound(60))
        print(f"the page behind the paragraph was drawn {time.monotonic() - opened:.2f} s after "
              "it was laid out")
        driver.ok("ui.key", {"key": "Home"})
        typed = [answered_after(driver, text=letter) for letter in TYPED + " "]
        deleted = [answered_after(driver, key="Delete") for _ in range(16)]
        print(f"slowest answer to a typed letter: {max(typed):.3f} s, "
              f"to a Delete: {max(deleted):.3f} s; each: "
              f"{' '.join(f'{t:.2f}' for t in typed + deleted)}")
        # Whatever the typing set going ends (on a loaded machine it takes longer than the
        # typing did); then the open paragraph, left alone, costs nothing. A window that never
        # comes to rest fails below all the same.
        settle_until = time.monotonic() + time_bound(30)
        while time.monotonic() < settle_until:
            start = processor_seconds(app.pid)
            time.sleep(1)
            if processor_seconds(app.pid) - start < 0.05:
                break
        before = processor_seconds(app.pid)
        time.sleep(IDLE_SECONDS)
        idle = (processor_seconds(app.pid) - before) / IDLE_SECONDS
        print(f"processor time while open and idle: {idle * 100:.1f} % of a core")
        save_screenshot(driver, program, "e2e_long_paragraph_typing.png")
        began = time.monotonic()
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        poll("the long paragraph committed", lambda: paragraph_committed(active(driver)),
             time_bound(180))
        poll("the edit in the document", lambda: driver.state()["progress"] is None,
             time_bound(180))
        committed = time.monotonic() - began
        print(f"the edit was in the document {committed:.1f} s after Enter")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(copy)
             and not driver.state()["documents"][0]["dirty"], time_bound(120))
        driver.ok("ui.quit")
    subprocess.run(["qpdf", "--check", copy], check=True, capture_output=True)
    text = subprocess.run(["pdftotext", copy, "-"], check=True, capture_output=True,
                          text=True).stdout
    check(TYPED in text, "the saved copy lacks the typed word")
    # The whole paragraph is open: with its 606,417 characters a key is answered in 0.06-0.09 s,
    # from the key to the state's reply, on a quiet machine (a page read as several paragraphs,
    # the first of two lines, answered in 0.03 s).
    check(max(typed) < answer_bound(KEY_SECONDS), f"a typed letter was answered after {max(typed):.2f} s")
    check(max(deleted) < answer_bound(KEY_SECONDS), f"a Delete was answered after {max(deleted):.2f} s")
    check(idle < 0.05, f"the idle open paragraph spent {idle * 100:.0f} % of a core")
    check(committed < answer_bound(COMMIT_SECONDS), f"the commit took {committed:.1f} s")


def main():
    return run_on_xvfb("long_paragraph_typing", ("Xvfb", "qpdf", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
