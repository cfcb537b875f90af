#!/usr/bin/env python3
"""A coloured box behind a word goes with the word, in the open paragraph and the saved file.

Skips (exit 77) when Xvfb, pdftotext or pdftoppm is missing. On a copy of the LaTeX page distilled
by Ghostscript whose bold "flavor" sits in a yellow \\colorbox (a stencil mask) at the start of a
middle line, twelve Backspaces take "who made it " out across the line break before it, which
brings "flavor" up a line. The open preview after the deletion is saved as
e2e_paragraph_band_open.png in the build folder: its yellow stands about the word's new place and
none is left at the old one. The saved file is read back: pdftotext's box of "flavor" lies inside
the yellow pdftoppm paints.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, open_wide_for_text_editing, page_to_screen, wait_for, run_on_xvfb,
                            check, poll, running_program, settled_page, decode_png_rgba, read_ppm,
                            first_word_box, save_screenshot)  # noqa: E402
from paragraph_ligature_e2e import PAGE, SIZE, ON_SECOND_LINE, DELETED  # noqa: E402

# The screenshot's part of the page, PDF points, y down.
REGION = (80.0, 105.0, 535.0, 175.0)
# How far the band may reach past its word (TeX's \fboxsep is 3 pt), and a pixel's slack.
REACH = 4.5


def yellow(r, g, b):
    return r > 200 and g > 200 and b < 90


def yellow_box(points):
    """The box (x0, y0, x1, y1) of the points, or None."""
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def screenshot_yellow(png):
    """The yellow pixels of the screenshot, as page points (y down)."""
    width, height, rows = decode_png_rgba(png)
    sx = (REGION[2] - REGION[0]) / width
    sy = (REGION[3] - REGION[1]) / height
    out = []
    for y, row in enumerate(rows):
        for x in range(width):
            if yellow(row[4 * x], row[4 * x + 1], row[4 * x + 2]):
                out.append((REGION[0] + (x + 0.5) * sx, REGION[1] + (y + 0.5) * sy))
    return out


def rendered_yellow(path, temp):
    """The yellow pixels pdftoppm paints on the first page at 72 dpi, as page points (y down)."""
    stem = os.path.join(temp, "render")
    subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", path, stem],
                   check=True)
    width, _, rows = read_ppm(stem + ".ppm")
    return [(x + 0.5, y + 0.5) for y, row in enumerate(rows) for x in range(width)
            if yellow(row[3 * x], row[3 * x + 1], row[3 * x + 2])]


def around(band, word):
    """Whether the band holds the word and reaches no further than a box's padding past it."""
    return (band is not None and band[0] <= word[0] + 1 and band[2] >= word[2] - 1
            and band[1] <= word[1] + 1 and band[3] >= word[3] - 1
            and all(abs(band[k] - word[k]) < REACH + 1 for k in range(4)))


def inside(point, box, grow):
    return box[0] - grow <= point[0] <= box[2] + grow and box[1] - grow <= point[1] <= box[3] + grow


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    document = os.path.join(work, os.path.basename(PAGE))
    shutil.copyfile(PAGE, document)
    os.chmod(document, 0o644)
    was = first_word_box(document, "flavor")
    check(was is not None, "no flavor on the page")
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        page = open_wide_for_text_editing(driver, document)
        at = page_to_screen(page, ON_SECOND_LINE[0], ON_SECOND_LINE[1], SIZE)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        poll("the opened preview", lambda: settled_page(driver))
        driver.ok("ui.key", {"key": "Home"})
        for _ in range(len("it ")):
            driver.ok("ui.key", {"key": "ArrowRight"})
        for _ in range(DELETED):
            driver.ok("ui.key", {"key": "Backspace"})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the open preview", lambda: settled_page(driver))
        x0, y0 = page_to_screen(page, REGION[0], SIZE[1] - REGION[1], SIZE)
        x1, y1 = page_to_screen(page, REGION[2], SIZE[1] - REGION[3], SIZE)
        shot = save_screenshot(driver, program, "e2e_paragraph_band_open.png", (x0, y0, x1, y1))
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    now = first_word_box(document, "flavor")
    check(now is not None and now[1] < was[1] - 10, f"flavor did not come up a line: {now}")

    # The open preview: the band about the word's new place, nothing yellow left at the old.
    shown = screenshot_yellow(shot)
    check(around(yellow_box(shown), now), f"the open band {yellow_box(shown)}, the word {now}")
    left = [p for p in shown if inside(p, was, REACH) and not inside(p, now, REACH)]
    check(not left, f"{len(left)} yellow pixels at the word's old place {was}")

    # The saved page as poppler paints it.
    with tempfile.TemporaryDirectory() as renders:
        painted = rendered_yellow(document, renders)
    check(around(yellow_box(painted), now), f"the saved band {yellow_box(painted)}, the word {now}")


def main():
    return run_on_xvfb("paragraph_band", ("Xvfb", "pdftotext", "pdftoppm"), False, run)


if __name__ == "__main__":
    sys.exit(main())
