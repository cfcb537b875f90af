#!/usr/bin/env python3
"""The rows of a justified paragraph while it is open and typed into, before the lines the commit
sets are known, under Xvfb.

Run by CTest from the repository root: justified_open_rows_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb, pdftotext, qpdf or the shared corpus is missing. On a copy of the users' LaTeX page
that Ghostscript distilled, whose first paragraph is justified with an indented first line and a
last line that nearly fills the width: " WIDELY" typed after "concept" at the end of its first
line, a character at a time. After each, a look at the paragraph's rows taken while the window
still sets them itself (the automation says, before and after the look, that the commit's layout
has not come): the first row starts at the indent and the second at the paragraph's left edge,
and once all is typed the last row too, as the commit sets them, not about the paragraph's
middle. The last such look (the rows' band) is saved in the build folder as
e2e_justified_open_rows_typed.png, the committed page as e2e_justified_open_rows_done.png; Keep
answers the question about the longer paragraph, and the saved file passes qpdf --check and
pdftotext reads the typed word.
"""

import base64
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_paragraph_at_full_size, active, build_folder, check,  # noqa: E402
                            click_widget, decode_png_rgba, labelled, page_to_screen, poll,
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for_commit, CORPUS)

LATEX = os.path.join(CORPUS, "from-users", "bug1873345.pdf")
SIZE = (595.28, 841.89)
LEFT, INDENT, RIGHT = 126.67, 138.63, 485.32  # the paragraph's edges (pdftotext -bbox)
TOP, ROW = 244.2, 12.951  # its first row's top (y down) and the rows' spacing
# The looked-at band: from a little left of the paragraph (the margin note beside its second
# row stands further left) to its middle.
BAND = (LEFT - 3, (LEFT + RIGHT) / 2)

CLICK = (484.0, 249.7)  # in the last letter of "concept", the first row's last word (y down)
TYPED = " WIDELY"
ROWS = 6  # the paragraph's rows once it is typed


def is_laid(driver):
    return active(driver)["canvas"]["paragraph_preview_laid"]


def rows_left(driver, page, rows):
    """The paragraph's rows on screen: for each, the page x of its leftmost dark pixel inside
    the band, None for a row without one; and the band's picture."""
    x0, y0 = page_to_screen(page, BAND[0], SIZE[1] - TOP, SIZE)
    x1, y1 = page_to_screen(page, BAND[1], SIZE[1] - (TOP + rows * ROW), SIZE)
    shot = driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1]})
    png = base64.b64decode(shot["png_base64"])
    width, height, pixels = decode_png_rgba(png)
    out = []
    for n in range(rows):
        # The row's middle part: its letters without the descenders of the row above.
        first, last = int(height * (n + 0.25) / rows), int(height * (n + 0.85) / rows)
        columns = [i // 4 for row in pixels[first:last] for i in range(0, width * 4, 4)
                   if max(row[i], row[i + 1], row[i + 2]) < 110]
        out.append(BAND[0] + min(columns) / width * (BAND[1] - BAND[0]) if columns else None)
    return out, png


def look_before_commit(driver, page, rows):
    """The rows' left ends and their picture when the look is taken before the commit's layout
    came, else None."""
    if is_laid(driver):
        return None
    look = rows_left(driver, page, rows)
    return None if is_laid(driver) else look


def check_looks(looks):
    """What is wrong with the rows' left ends of each look (with whether it came after the last
    key): a first row off the indent (a "T" shows its stem first), a second or, once all is typed,
    a last row off the left edge."""
    wrong = []
    for final, lefts in looks:
        if lefts[0] is None or abs(lefts[0] - INDENT) > 3:
            wrong.append(f"the first row starts at {lefts[0]}, not {INDENT}")
        ends = [1, ROWS - 1] if final else [1]
        wrong += [f"row {n + 1} starts at {lefts[n]}, not {LEFT}" for n in ends
                  if lefts[n] is None or abs(lefts[n] - LEFT) > 1.5]
    return wrong


def run(program, temp, display):
    document = os.path.join(temp, "typed.pdf")
    shutil.copyfile(LATEX, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display) as (app, driver):
        page = open_paragraph_at_full_size(driver, document, CLICK, SIZE,
                                           "the paragraph of 'concept'")
        looks = []
        for n, letter in enumerate(TYPED):
            driver.ok("ui.type", {"text": letter})
            look = look_before_commit(driver, page, ROWS)
            if look is not None:
                looks.append((n + 1 == len(TYPED), look[0]))
                with open(os.path.join(build_folder(program), "e2e_justified_open_rows_typed.png"),
                          "wb") as f:
                    f.write(look[1])
        print(f"the rows' left ends before the commit's layout: {looks}")
        check(looks, "the commit's layout came before every look")
        wrong = check_looks(looks)
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        click_widget(driver, poll("the Keep answer", lambda: labelled(driver, "Keep"))[0])
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_justified_open_rows_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    if subprocess.run(["qpdf", "--check", document], capture_output=True).returncode != 0:
        wrong.append("qpdf --check fails on the saved file")
    shown = " ".join(subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", document, "-"],
                                    check=True, capture_output=True, text=True).stdout.split())
    if "flavor concept WIDELY" not in shown:
        wrong.append("'flavor concept WIDELY' is not in the saved page")
    check(not wrong, "\n".join(wrong))


if __name__ == "__main__":
    sys.exit(run_on_xvfb("justified_open_rows", ("Xvfb", "pdftotext", "qpdf"), True, run))
