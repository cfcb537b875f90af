#!/usr/bin/env python3
"""The underline a browser draws under a linked word, while its paragraph is open, under Xvfb.

Run by CTest from the repository root: open_link_underline_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, pdftotext or qpdf is missing. On a copy of a Chromium page whose linked "old" ends a
line of a justified paragraph, its underline a thin filled path of its own: the paragraph opened
with Edit text shows the underline under "old" where the page has it (the page under an open
paragraph leaves it out with the words), and still does with a word typed at the paragraph's
end, once the preview sets the commit's lines. Then words typed at the line's start push "old"
onto the next line: the underline is drawn under "old" where the saved page then has it, and
not at its old place. The band of the paragraph in each state is saved in the build folder as
e2e_open_link_underline_{open,end,typed}.png; the saved file passes qpdf --check and ends the
paragraph with the typed word.
"""

import base64
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, build_folder, check, choose_tool, click_until_open_paragraph,  # noqa: E402
                            decode_png_rgba, page_to_screen, poll, run_on_xvfb, running_program,
                            settled_page, wait_for, wait_for_commit)

PAGE = "tests/data/paragraphs/chromium-picture-beside.pdf"
SIZE = (594.96, 841.92)
LINKED_OLD = (376.3, 241.4, 391.9, 243.9)  # the underline's band under "old" (y down)
LINE_START = (58.0, 841.92 - 238.0)  # in the line's first word (y up)
# The band looked at (y down): the paragraph's rows about the linked word.
BAND = (50.0, 225.0, 420.0, 280.0)
TYPED = "all the very young "


def band_picture(driver, page):
    x0, y0 = page_to_screen(page, BAND[0], SIZE[1] - BAND[1], SIZE)
    x1, y1 = page_to_screen(page, BAND[2], SIZE[1] - BAND[3], SIZE)
    return base64.b64decode(driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1]})["png_base64"])


def blue_share(png, box):
    """The share of the box's columns (PDF points, y down) that hold a link-blue pixel in the
    band's picture: an underline spans its word, the word's own blue letters leave gaps."""
    width, height, rows = decode_png_rgba(png)
    sx, sy = width / (BAND[2] - BAND[0]), height / (BAND[3] - BAND[1])
    ys = range(max(0, int((box[1] - BAND[1]) * sy)), min(height, int((box[3] - BAND[1]) * sy) + 1))
    xs = range(max(0, int((box[0] - BAND[0]) * sx) + 1), min(width, int((box[2] - BAND[0]) * sx)))
    blue = lambda r, g, b: b > r + 60 and b > g + 60  # noqa: E731
    columns = [any(blue(*rows[y][4 * x:4 * x + 3]) for y in ys) for x in xs]
    return sum(columns) / len(columns) if columns else 0.0


def keep(program, name, png):
    with open(os.path.join(build_folder(program), name), "wb") as f:
        f.write(png)


def linked_old(path):
    """The box (y down) of the "old" before "boatyard" in the saved page, as pdftotext reads it."""
    out = subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", "-bbox", path, "-"], check=True,
                         capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                       r'([^<]*)</word>', out)
    for a, b in zip(found, found[1:]):
        if a[4] == "old" and b[4] == "boatyard":
            return tuple(float(v) for v in a[:4])
    return None


def commit(driver):
    driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
    wait_for_commit(driver)
    poll("the redrawn page", lambda: settled_page(driver))


def open_at_line_start(driver, page):
    click_until_open_paragraph(driver, page_to_screen(page, *LINE_START, SIZE), "the paragraph")
    wait_for(driver, "the open preview", lambda a: a["canvas"]["paragraph_preview_laid"])
    # The page under the paragraph, without its words, is drawn on a worker.
    wait_for(driver, "the page without the paragraph",
             lambda a: a["canvas"]["editor_backgrounds"]["text"])
    poll("the open paragraph", lambda: settled_page(driver))


def typed_band(driver, program, name):
    """The band once the preview sets the commit's lines of what was typed."""
    wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
    poll("the typed preview", lambda: settled_page(driver))
    png = band_picture(driver, active(driver)["pages_on_screen"][0]["rect"])
    keep(program, name, png)
    return png


def run(program, temp, display):
    document = os.path.join(temp, os.path.basename(PAGE))
    shutil.copyfile(PAGE, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        check(blue_share(band_picture(driver, page), LINKED_OLD) > 0.8,
              "no underline under the linked word before the paragraph opens")
        choose_tool(driver, "edit.edit_text", "edit-text")
        open_at_line_start(driver, page)
        opened = band_picture(driver, page)
        keep(program, "e2e_open_link_underline_open.png", opened)
        # Typed at the paragraph's end, the linked word stays where it is.
        driver.ok("ui.key", {"key": "End", "modifiers": ["ctrl"]})
        driver.ok("ui.type", {"text": " Zebra"})
        stayed = typed_band(driver, program, "e2e_open_link_underline_end.png")
        commit(driver)
        # Typed at the line's start, it goes onto the next line.
        open_at_line_start(driver, page)
        driver.ok("ui.key", {"key": "Home"})
        driver.ok("ui.type", {"text": TYPED})
        typed = typed_band(driver, program, "e2e_open_link_underline_typed.png")
        commit(driver)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    wrong = []
    shares = {"open": blue_share(opened, LINKED_OLD), "stayed": blue_share(stayed, LINKED_OLD),
              "left behind": blue_share(typed, LINKED_OLD)}
    for state in ("open", "stayed"):
        if shares[state] < 0.8:
            wrong.append(f"{state}: no underline under the linked word")
    moved = linked_old(document)
    if moved is None or moved[1] < LINKED_OLD[3]:
        wrong.append(f"the linked word is not on the next line of the saved page: {moved}")
    else:
        # The saved underline stands as far below the word's box as it stood.
        under = (moved[0], moved[3] - 2.4, moved[2], moved[3] + 0.1)
        shares["moved"] = blue_share(typed, under)
        if shares["moved"] < 0.8:
            wrong.append(f"no underline under the linked word's new place {under} while typed")
    print(f"the share of the underlines' columns drawn in link blue: {shares}")
    if shares["left behind"] > 0:
        wrong.append("the underline stays at the linked word's old place")
    shown = subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", document, "-"], check=True,
                           capture_output=True, text=True).stdout
    if "single night. Zebra" not in " ".join(shown.split()):
        wrong.append("the saved page does not end the paragraph with 'Zebra'")
    if subprocess.run(["qpdf", "--check", document], capture_output=True).returncode != 0:
        wrong.append("qpdf --check fails on the saved file")
    check(not wrong, "\n".join(wrong))


if __name__ == "__main__":
    sys.exit(run_on_xvfb("open_link_underline", ("Xvfb", "pdftotext", "qpdf"), False, run))
