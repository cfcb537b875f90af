#!/usr/bin/env python3
"""Typing into justified paragraphs of three producers' pages through the window, under Xvfb.

Skips (exit 77) when Xvfb, pdftotext or qpdf is missing. On copies of a Scribus page (a frame
spanning the page above two linked columns, no space between paragraphs), a ConTeXt page (font
expansion chosen glyph by glyph, several widths in a line) and an Impress notes page: a click
just after a word of a paragraph's second line opens that paragraph alone, the format bar shows
Justify, a word is typed and committed, and the saved file is read back with pdftotext -bbox:
the rows above the edited one are as they were, every row of the paragraph but its last ends at
the paragraph's old edge, and the rows of the page outside the paragraph are untouched; qpdf
--check is clean. Screenshots of the open and the committed paragraph are saved in the build
folder as e2e_paragraph_producers_*.png.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, click_until_open_paragraph,  # noqa: E402
                            labelled, page_to_screen, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for, wait_for_commit)

DATA = os.path.join("tests", "data", "paragraphs")
# File, the word the caret goes after, the paragraph's box (PDF points, y down as pdftotext gives
# it), the text typed, the name of the screenshots.
CASES = [
    ("scribus-columns.pdf", "timber", (70, 160, 284, 216), " weathered", "scribus"),
    ("context-expansion.pdf", "masons", (70, 85, 380, 180), " Zebra", "context"),
    ("impress-notes.pdf", "letters", (60, 420, 540, 510), " gladly", "impress_notes"),
]


def words(path):
    """The page's words as pdftotext -bbox reads them: x0, y0, x1, y1 (y down), text."""
    out = subprocess.run(["pdftotext", "-q", "-bbox", path, "-"], check=True, capture_output=True,
                         text=True).stdout
    pattern = r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>'
    return [(float(m[1]), float(m[2]), float(m[3]), float(m[4]), m[5])
            for m in re.finditer(pattern, out)]


def rows(found):
    """The words in rows top to bottom, each left to right."""
    grouped = []
    for w in sorted(found, key=lambda w: (w[1], w[0])):
        if not grouped or w[1] - grouped[-1][0][1] > 2:
            grouped.append([])
        grouped[-1].append(w)
    return [sorted(r) for r in grouped]


def inside(w, box):
    return w[0] >= box[0] and w[2] <= box[2] and w[1] >= box[1] and w[3] <= box[3]


def page_size(path):
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    w, h = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", out).groups()
    return float(w), float(h)


def text_of(row):
    return " ".join(w[4] for w in row)


def edit(program, temp, display, document, word, typed, box, shot):
    size = page_size(document)
    found = next(w for w in words(document) if w[4] == word and inside(w, box))
    x, y = found[2] - 0.5, size[1] - (found[1] + found[3]) / 2
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        choose_tool(driver, "edit.edit_text", "edit-text")
        page = active(driver)["pages_on_screen"][0]["rect"]
        click_until_open_paragraph(driver, page_to_screen(page, x, y, size), f"{shot}'s paragraph")
        poll("the open paragraph's preview", lambda: settled_page(driver))
        save_screenshot(driver, program, f"e2e_paragraph_producers_{shot}_open.png")
        justify = [w for w in labelled(driver, "Justify") if w["rect"][0] > page[0]]
        justified = bool(justify and justify[0].get("selected"))
        driver.ok("ui.type", {"text": typed})
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, f"e2e_paragraph_producers_{shot}_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    return justified


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    failures = []
    for name, word, box, typed, shot in CASES:
        document = os.path.join(work, name)
        shutil.copyfile(os.path.join(DATA, name), document)
        os.chmod(document, 0o644)
        before_words = words(document)
        before = rows([w for w in before_words if inside(w, box)])
        outside_before = [w for w in before_words if not inside(w, box)]
        if not edit(program, temp, display, document, word, typed, box, shot):
            failures.append(f"{shot}: the format bar doesn't show Justify")
        if subprocess.run(["qpdf", "--check", document], capture_output=True).returncode != 0:
            failures.append(f"{shot}: qpdf --check fails")
        after_words = words(document)
        after = rows([w for w in after_words if inside(w, box)])
        outside_after = [w for w in after_words if not inside(w, box)]
        edge = max(r[-1][2] for r in before[:-1])
        edited = next(n for n, r in enumerate(after) if typed.split()[0] in text_of(r))
        for n in range(edited):
            if text_of(after[n]) != text_of(before[n]) or abs(after[n][-1][2] - before[n][-1][2]) > 0.5:
                failures.append(f"{shot}: row {n} above the edit changed: {text_of(after[n])!r}")
        for row in after[:-1]:
            if abs(row[-1][2] - edge) > 1.0:
                failures.append(f"{shot}: {text_of(row)!r} ends at {row[-1][2]:.2f}, the edge at "
                                f"{edge:.2f}")
        if [w[4] for w in outside_after] != [w[4] for w in outside_before] or any(
                abs(a[0] - b[0]) > 0.5 or abs(a[1] - b[1]) > 0.5
                for a, b in zip(outside_after, outside_before)):
            failures.append(f"{shot}: words outside the paragraph changed")
    check(not failures, "\n".join(failures))


if __name__ == "__main__":
    sys.exit(run_on_xvfb("paragraph_producers", ("Xvfb", "pdftotext", "qpdf"), True, run))
