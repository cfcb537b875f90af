#!/usr/bin/env python3
"""Editing right-to-left paragraphs with Edit text & images, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On copies of the documents under
tests/data/producers/rtl/: a justified Hebrew paragraph and a justified Arabic one, both set by
XeLaTeX. A click on the paragraph opens it; the open paragraph is drawn as the page draws it,
in display order (its ink, column by column, follows the page's, not the page's mirror image;
the Arabic letters joined by the installed Amiri's presentation forms).
On the Hebrew page the click falls just left of "בוקר" on the second line, where that word ends;
four Backspaces take the word, "ערב" typed there takes its place, Enter commits and the saved
file reads back with pdftotext as before with only that word changed. On the Arabic page the
click falls after "المعلم" and " جدا" is typed there, which sets the line's words again with
words of the next line. On LibreOffice's Hebrew paragraph six Backspaces after "הכפר," on the
second line take the word; the first line's words stay where the page drew them. Screenshots of the page,
the open and the committed paragraph are saved in the build folder as e2e_rtl_*.png.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen, choose_tool, active, wait_for, run_on_xvfb,  # noqa: E402
                            check, poll, running_program, save_screenshot, settled_page,
                            decode_png_rgba)

FOLDER = os.path.join("tests", "data", "producers", "rtl")
DIRECTION_MARKS = re.compile("[\u200e\u200f\u202a-\u202e]")


def words_of(path):
    text = subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    return " ".join(DIRECTION_MARKS.sub("", text).split())


def page_size(path):
    out = subprocess.run(["pdfinfo", "-box", path], check=True, capture_output=True,
                         text=True).stdout
    x0, y0, x1, y1 = map(float, re.search(r"MediaBox:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)", out).groups())
    return (x1 - x0, y1 - y0)


def word_boxes(path):
    """pdftotext's words of the first page, each (text as drawn, left to right; box with y down)."""
    out = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", path, "-"], check=True,
                         capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out)
    return [(w, tuple(map(float, box))) for *box, w in found]


def ink_columns(png):
    """How many dark pixels each column of the screenshot holds."""
    width, height, rows = decode_png_rgba(png)
    columns = [0] * width
    for row in rows:
        for x in range(width):
            if row[4 * x] + row[4 * x + 1] + row[4 * x + 2] < 3 * 110:
                columns[x] += 1
    return columns


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    va = sum((x - ma) ** 2 for x in a) ** 0.5
    vb = sum((y - mb) ** 2 for y in b) ** 0.5
    return cov / (va * vb) if va > 0 and vb > 0 else 0.0


def paragraph_region(page, size, boxes):
    """The screen rectangle of the words' boxes, two points of margin round it."""
    x0 = min(b[0] for _, b in boxes) - 2
    y0 = min(b[1] for _, b in boxes) - 2
    x1 = max(b[2] for _, b in boxes) + 2
    y1 = max(b[3] for _, b in boxes) + 2
    top_left = page_to_screen(page, x0, size[1] - y0, size)
    bottom_right = page_to_screen(page, x1, size[1] - y1, size)
    return [int(top_left[0]), int(top_left[1]), int(bottom_right[0]) + 1, int(bottom_right[1]) + 1]


def open_and_compare(driver, program, document, click_word, shot, least):
    """Opens the paragraph by a click in the last letter of `click_word` (as pdftotext draws it:
    its left end) and checks the open paragraph's ink, column by column, against the page's: it
    follows the page by at least `least`, and far better than the page's mirror image. The
    page's rectangle."""
    driver.ok("ui.open", {"path": document})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    size = page_size(document)
    boxes = word_boxes(document)
    region = paragraph_region(page, size, boxes)
    shown = save_screenshot(driver, program, f"e2e_rtl_{shot}_page.png", region)
    choose_tool(driver, "edit.edit_text", "edit-text")
    word = next(b for w, b in boxes if w == click_word)
    at = page_to_screen(page, word[0] + 1.0, size[1] - (word[1] + word[3]) / 2, size)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    poll("the settled page", lambda: settled_page(driver))
    opened = save_screenshot(driver, program, f"e2e_rtl_{shot}_open.png", region)
    page_ink = ink_columns(shown)
    open_ink = ink_columns(opened)
    same = correlation(page_ink, open_ink)
    mirrored = correlation(page_ink, list(reversed(open_ink)))
    print(f"{shot}: the open paragraph's ink follows the page's by {same:.2f}, its mirror by {mirrored:.2f}")
    check(same >= least and same > mirrored + 0.3,
          f"{shot}: the open paragraph's ink follows the page's by {same:.2f}, its mirror by {mirrored:.2f}")
    return page


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)

    # Hebrew: click after "בוקר" (drawn as "רקוב"), four Backspaces, "ערב" typed, Enter.
    document = os.path.join(work, "xelatex-hebrew.pdf")
    shutil.copyfile(os.path.join(FOLDER, "xelatex-hebrew.pdf"), document)
    os.chmod(document, 0o644)
    before = words_of(document)
    check("בוקר באו" in before, f"no 'בוקר באו' in {before!r}")
    with running_program(program, temp, display) as (app, driver):
        open_and_compare(driver, program, document, "רקוב", "hebrew", 0.7)
        for _ in range(4):
            driver.ok("ui.key", {"key": "Backspace"})
        driver.ok("ui.type", {"text": "ערב"})
        save_screenshot(driver, program, "e2e_rtl_hebrew_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_rtl_hebrew_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    after = words_of(document)
    expected = before.replace("בוקר באו", "ערב באו", 1)
    check(after == expected, f"saved words differ:\n{after!r}\nexpected:\n{expected!r}")

    # Arabic: the open paragraph's letters stand where the page draws them, from the right, each
    # drawn by the form that joins it to its neighbours (the installed faces are read for it).
    document = os.path.join(work, "xelatex-arabic.pdf")
    shutil.copyfile(os.path.join(FOLDER, "xelatex-arabic.pdf"), document)
    os.chmod(document, 0o644)
    before = words_of(document)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        open_and_compare(driver, program, document, "ملعملا", "arabic", 0.76)
        # " جدا" typed after "المعلم": the line grows and takes words from the next one,
        # another of the page's runs in the same face.
        driver.ok("ui.type", {"text": " جدا"})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the open preview", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_rtl_arabic_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_rtl_arabic_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    after = words_of(document)
    expected = before.replace("المعلم درس", "المعلم جدا درس", 1)
    check(after == expected, f"saved words differ:\n{after!r}\nexpected:\n{expected!r}")

    # LibreOffice Hebrew: " הכפר," taken from line 2 by six Backspaces after its comma (drawn
    # leftmost, ",רפכה"). Words come up from the lines below; line 1 stays as the page drew it,
    # word for word, and the last line flush right.
    document = os.path.join(work, "libreoffice-hebrew-arabic.pdf")
    shutil.copyfile(os.path.join(FOLDER, "libreoffice-hebrew-arabic.pdf"), document)
    os.chmod(document, 0o644)
    before = words_of(document)
    check("הכפר ,ומצאו" in before, f"no 'הכפר ,ומצאו' in {before!r}")
    boxes_before = word_boxes(document)
    first_row = [(w, b) for w, b in boxes_before if abs(b[1] - boxes_before[0][1][1]) < 1]
    with running_program(program, temp, display) as (app, driver):
        open_and_compare(driver, program, document, ",רפכה", "libreoffice_hebrew", 0.7)
        for _ in range(6):
            driver.ok("ui.key", {"key": "Backspace"})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the open preview", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_rtl_libreoffice_hebrew_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_rtl_libreoffice_hebrew_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    after = words_of(document)
    expected = before.replace("הכפר ,ומצאו", "ומצאו", 1)
    check(after == expected, f"saved words differ:\n{after!r}\nexpected:\n{expected!r}")
    boxes_after = word_boxes(document)
    for word, box in first_row:
        check(any(w == word and all(abs(a - b) < 0.05 for a, b in zip(box, other))
                  for w, other in boxes_after),
              f"line 1's {word!r} at {box} moved")


def main():
    return run_on_xvfb("right_to_left_paragraph", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
