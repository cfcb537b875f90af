#!/usr/bin/env python3
"""A paragraph pasted longer than its page is committed or refused with its reason, under Xvfb.

Run by CTest from the repository root: paragraph_past_page_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, qpdf or pdftotext is missing. A Letter page holds a six-line Helvetica paragraph at
its top. 20,000 characters pasted at its end run past the page's bottom edge: Enter brings the
question whether the text may run on (there is nothing below but the page's edge) and Keep
commits it; File > Save then writes it (qpdf --check, pdftotext for the words on the page, the
content qpdf writes out for the last word, past the edge). A second run pastes the same text and
quits with Ctrl+Q: the prompt's Save asks the same question, and after Keep saves the paragraph
with the document and ends. The same text pasted into a new text box takes it past the page's
bottom edge too, and a note says so.
Screenshots are saved in the build folder as e2e_paragraph_past_page*.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen as screen, active, check, choose_tool,  # noqa: E402
                            click_until_open_paragraph, labelled, open_for_added_text, poll,
                            run_on_xvfb,
                            running_program, save_screenshot, settled_page, time_bound,
                            wait_for, wait_for_commit, write_pdf)
from pasted_wide_characters_e2e import own_clipboard  # noqa: E402

LINES = [
    "The harbour master keeps a ledger of every ship that enters the port,",
    "with its name, its flag, the hour of its arrival and the berth it takes.",
    "Each evening the ledger is copied by hand into the town's own register,",
    "and once a month the register is read aloud in the square for anyone",
    "who cares to listen, which in winter is almost nobody at all, though",
    "the reading goes on regardless, because the rule says it must.",
]
# Enough to run some 3,000 points past the page's bottom edge; measured word by word, a line this
# long took minutes to break and the paragraph could be neither committed nor saved.
PASTED = 20_000
QUESTION = "The text no longer fits its box and runs into the text below."
PAST_PAGE = ("The text runs past the page's bottom edge: the lines below it are saved but can't "
             "be seen on the page.")


def long_text(size):
    """Words of varied length up to `size` characters, a marker word at each end."""
    words, at = [" Beginmark"], 10
    pool = ["anchor", "tide", "lighthouse", "rope", "gull", "quay", "herring", "sail"]
    while at < size - 8:
        word = " " + pool[len(words) % len(pool)]
        words.append(word)
        at += len(word)
    words.append(" Endmark")
    return "".join(words)


def paragraph_page(path):
    shows = b" T*\n".join(b"(" + line.encode() + b") Tj" for line in LINES)
    content = b"BT /F1 12 Tf 14 TL 72 740 Td\n" + shows + b"\nET"
    write_pdf(path, [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ])


def words_of(path):
    return " ".join(subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())


def check_saved(path, temp):
    """The saved file is sound and holds the paragraph: its words on the page as pdftotext reads
    them, and its last word (past the page's bottom edge, where no reader of the page looks) in
    the page's content as qpdf writes it out."""
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    words = words_of(path)
    check("harbour master" in words and "Beginmark tide" in words,
          f"the saved page lacks the pasted words: {words[:300]!r}")
    plain = os.path.join(temp, "plain.pdf")
    subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, plain], check=True)
    with open(plain, "rb") as f:
        check(b"Endmark) Tj" in f.read(), "the saved content lacks the pasted text's last word")


def paste_at_end(driver, display, text):
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    click_until_open_paragraph(driver, screen(page, 150, 733), "the paragraph")
    driver.ok("ui.key", {"key": "End", "modifiers": ["ctrl"]})
    owner = own_clipboard(display, text)
    try:
        driver.ok("ui.key", {"key": "V", "modifiers": ["ctrl"]})
        time.sleep(1)
    finally:
        owner.kill()
        owner.wait()


def opened(driver, path):
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))


def enter_and_keep(program, temp, display):
    path = os.path.join(temp, "enter.pdf")
    paragraph_page(path)
    text = long_text(PASTED)
    with running_program(program, temp, display) as (app, driver):
        opened(driver, path)
        paste_at_end(driver, display, text)
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        keep = poll("the question about the page's edge",
                    lambda: labelled(driver, "Keep") if labelled(driver, QUESTION) else None,
                    time_bound(60))
        save_screenshot(driver, program, "e2e_paragraph_past_page.png")
        driver.ok("ui.click", {"id": keep[0]["id"]})
        wait_for_commit(driver)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"],
             time_bound(60))
        driver.ok("ui.quit")
    check_saved(path, temp)


def quit_and_save(program, temp, display):
    path = os.path.join(temp, "quit.pdf")
    paragraph_page(path)
    text = long_text(PASTED)
    with running_program(program, temp, display) as (app, driver):
        opened(driver, path)
        paste_at_end(driver, display, text)
        driver.ok("ui.key", {"key": "Q", "modifiers": ["ctrl"]})
        save = poll("the quit prompt's Save",
                    lambda: labelled(driver, "Save") if driver.state()["close_prompt"] else None,
                    time_bound(60))
        save_screenshot(driver, program, "e2e_paragraph_past_page_quit.png")
        driver.ok("ui.click", {"id": save[0]["id"]})
        # The paragraph runs past the page: the question comes first; Keep lets the save go on.
        keep = poll("the question before the save",
                    lambda: labelled(driver, "Keep") if labelled(driver, QUESTION) else None,
                    time_bound(60))
        driver.ok("ui.click", {"id": keep[0]["id"]})
        code = app.wait(timeout=time_bound(120))
        check(code == 0, f"the program ended with {code}")
    check_saved(path, temp)


def text_box_past_page(program, temp, display):
    path = os.path.join(temp, "box.pdf")
    paragraph_page(path)
    with running_program(program, temp, display) as (app, driver):
        at = open_for_added_text(driver, path, 0.2)
        driver.ok("ui.click", at(0.6))
        wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
        check(not labelled(driver, PAST_PAGE), "the note came before the text ran past the page")
        owner = own_clipboard(display, long_text(PASTED))
        try:
            driver.ok("ui.key", {"key": "V", "modifiers": ["ctrl"]})
            poll("the note that the text runs past the page", lambda: labelled(driver, PAST_PAGE),
                 time_bound(60))
        finally:
            owner.kill()
            owner.wait()
        save_screenshot(driver, program, "e2e_paragraph_past_page_text_box.png")
        driver.ok("ui.quit")


def run(program, temp, display):
    enter_and_keep(program, temp, display)
    quit_and_save(program, temp, display)
    text_box_past_page(program, temp, display)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("paragraph_past_page", ("Xvfb", "qpdf", "pdftotext"), False, run))
