#!/usr/bin/env python3
"""The window while a long paragraph's edit is made on a worker, driven through the automation
socket under a private X server.

Run by CTest from the repository root: edit_wait_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
pdftotext or qpdf is missing. A page of one long paragraph made by the test is opened, a word is
typed into it with Edit text and Enter pressed: while the edit is made the window answers, and its
card names the edit and offers Cancel, as the automation's state lists it too (the screenshot is
saved in the build folder as e2e_edit_wait_card.png). Then Cancel: the document is unchanged and
the paragraph opens again with the typed word. Enter again, and the automation's edit.cancel
does the same. A third Enter lets the edit land, the card's bar moving on the way and never
going back (e2e_edit_wait_progress.png shows it part way); the saved file passes qpdf --check
and pdftotext reads the typed word.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, click_widget, labelled, page_to_screen,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot, wait_for)

ROWS = 1900  # long enough that the edit takes seconds
WORDS = "the harbour records were bound in leather and kept in the office until it closed".split()
SIZE = (612.0, 72.0 + ROWS * 7)
TYPED = " Zebrafish"


def paragraph_pdf(path):
    """One page of ROWS lines of Helvetica, as one ragged paragraph."""
    lines = []
    for row in range(ROWS):
        words = [WORDS[(row * 7 + i) % len(WORDS)] for i in range(14)]
        lines.append(" ".join(words))
    body = " Tj T*\n".join(f"({line})" for line in lines)
    content = f"BT /F1 6 Tf 7 TL 36 {SIZE[1] - 45} Td\n{body} Tj\nET\n".encode()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {SIZE[0]} {SIZE[1]}] /Contents 4 0 R "
        f"/Resources << /Font << /F1 5 0 R >> >> >>".encode(),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
    out = bytearray(b"%PDF-1.7\n")
    offsets = []
    for n, body_bytes in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body_bytes + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{o:010d} 00000 n \n".encode() for o in offsets)
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as f:
        f.write(out)


def type_and_enter(driver, page):
    """Opens the paragraph at its first line's last word, types TYPED there and presses Enter."""
    at = page_to_screen(page, 200.0, SIZE[1] - 43.0, SIZE)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    driver.ok("ui.key", {"key": "End"})
    driver.ok("ui.type", {"text": TYPED})
    wait_for(driver, "the laid-out preview", lambda a: a["canvas"]["paragraph_preview_laid"])
    driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})


CANCELLED = "Edit text was cancelled; the document is unchanged."


def check_cancelled(driver):
    """The edit was given up: the card gone with the status line's word, the document unchanged
    and the paragraph open again."""
    gone = lambda s: s["notice"] == CANCELLED and s["progress"] is None  # noqa: E731
    poll("the cancelled edit", lambda: gone(driver.state()))
    reopened = wait_for(driver, "the paragraph open again", lambda a: a["canvas"]["open_paragraph"])
    check(reopened, "the paragraph did not open again")
    check(not driver.state()["documents"][0]["dirty"], "a cancelled edit changed the document")


def watch_edit(driver, program):
    """Reads the edit's card until the edit landed; gives the fractions it showed, and saves a
    screenshot once the bar is part way."""
    fractions, shot = [], False
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        state = driver.state()
        card = state["progress"]
        if card is not None and card["label"] == "Edit text":
            fractions.append(card["fraction"])
            if not shot and 0.2 < card["fraction"] < 0.9:
                save_screenshot(driver, program, "e2e_edit_wait_progress.png")
                shot = True
        elif state["documents"][0]["dirty"]:
            return fractions
        time.sleep(0.03)
    check(False, "the edit did not land")
    return fractions


def run(program, temp, display):
    document = os.path.join(temp, "long-paragraph.pdf")
    paragraph_pdf(document)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        # The click needs the page's place and text, not its pixels: a page of so many lines
        # takes long to draw where the program runs slowly (under the sanitizers).
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        type_and_enter(driver, page)
        cancel = poll("the edit's card", lambda: labelled(driver, "Cancel", "Button"))[0]
        state = driver.state()
        check(not state["documents"][0]["dirty"], "the edit landed before its card showed")
        card = state["progress"]
        check(card is not None and card["label"] == "Edit text" and card["cancellable"] and
              card["cancel"] == "edit.cancel" and 0 <= card["fraction"] < 1, f"the card: {card}")
        save_screenshot(driver, program, "e2e_edit_wait_card.png")
        click_widget(driver, cancel)
        check_cancelled(driver)

        # The automation's command gives the edit up as the card's button does.
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        poll("the edit's card again", lambda: (driver.state()["progress"] or {}).get("label") ==
             "Edit text")
        driver.ok("ui.command", {"id": "edit.cancel"})
        check_cancelled(driver)
        kind, refused = driver.call("ui.command", {"id": "edit.cancel"})
        check(kind == "error" and refused == "no edit runs", f"a second edit.cancel: {refused}")

        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        fractions = watch_edit(driver, program)
        check(any(0 < f < 1 for f in fractions), f"the card did not move: {fractions}")
        check(fractions == sorted(fractions), f"the card went back: {fractions}")
        print(f"the card's readings while the edit was made: {len(fractions)}, "
              f"last {fractions[-1] if fractions else None}")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    checked = subprocess.run(["qpdf", "--check", document], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout[-400:]}")
    text = subprocess.run(["pdftotext", document, "-"], capture_output=True, text=True).stdout
    check(text.count(TYPED.strip()) == 1, f"the typed word: {text[:400]}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("edit_wait", ["Xvfb", "pdftotext", "qpdf"], False, run))
