#!/usr/bin/env python3
"""Text markups dragged over words take their own tool's colour, from a fresh start on.

Run by CTest from the repository root: markup_colours_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. On a copy of a LaTeX page, from a fresh settings
folder: Highlight, Underline, Strikethrough and Squiggly each dragged over a line of their own
are saved in their tools' first colours; Green chosen from the Highlight tool's colour menu
colours the next highlight, and after a restart the highlight tool still makes green ones. Each
save is read back with qpdf. Screenshots: e2e_markup_colours_*.png in the build folder.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, active, answer_unsaved_prompts, check, comments, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settle, settled_page,
                            wait_for)

DOCUMENT = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
WIDTH, HEIGHT = 595.276, 841.89
# The middle of the page's first lines, measured from the top (pdftotext -bbox).
LINES = [92.4, 105.9, 119.5, 133.0, 146.6, 160.1]

YELLOW, BLUE, RED, GREEN = [1, 0.94, 0], [0, 0.47, 0.84], [0.89, 0.13, 0.13], [0.18, 0.62, 0.36]
# Each markup tool with its subtype and first colour.
TOOLS = [("highlight", "Highlight", YELLOW), ("underline", "Underline", BLUE),
         ("strikeout", "StrikeOut", RED), ("squiggly", "Squiggly", GREEN)]


def screen(rect, x, y):
    """A point of the page given from its top-left corner in PDF points, on the screen."""
    return [rect[0] + x / WIDTH * (rect[2] - rect[0]), rect[1] + y / HEIGHT * (rect[3] - rect[1])]


def choose(driver, name):
    driver.ok("ui.command", {"id": f"comment.{name}"})
    poll(f"the {name} tool", lambda: driver.state().get("quick_tool") == name)


def mark_line(driver, page, line):
    """Drags across the words of one line with the chosen tool; waits for the markup."""
    before = len(comments(driver))
    y = LINES[line]
    driver.ok("ui.drag", {"from": screen(page, 130, y), "to": screen(page, 340, y)})
    wait_for(driver, f"the markup on line {line + 1}", lambda a: len(comments(driver)) > before)


def saved_colours(path):
    """Each saved markup's subtype, its top and its /C, top to bottom."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for value in json.loads(out)["qpdf"][1].values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and body.get("/Subtype") in {f"/{t[1]}" for t in TOOLS}:
            found.append((body["/Rect"][3], body["/Subtype"][1:], body.get("/C")))
    return [(kind, colour) for _, kind, colour in sorted(found, reverse=True)]


def same_colour(a, b):
    return a is not None and len(a) == 3 and all(abs(x - y) < 0.02 for x, y in zip(a, b))


def save(driver, path):
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved file", lambda: not driver.state()["documents"][0]["dirty"])
    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)


def opened_page(driver, path):
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def quit_program(driver, app):
    if driver.ok("ui.quit").get("quitting") is False:
        answer_unsaved_prompts(driver, app, "Don't Save")
    app.wait(timeout=30)


def check_colours(path, expected):
    saved = saved_colours(path)
    check([kind for kind, _ in saved] == [kind for kind, _ in expected],
          f"the saved markups: {saved}")
    for (kind, colour), (_, wanted) in zip(saved, expected):
        check(same_colour(colour, wanted), f"the {kind}'s colour: {colour}, not {wanted}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "marked.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    expected = []
    with running_program(program, temp, display) as (app, driver):
        page = opened_page(driver, path)
        for line, (name, kind, colour) in enumerate(TOOLS):
            choose(driver, name)
            mark_line(driver, page, line)
            expected.append((kind, colour))
        # Green from the highlight tool's own colour menu, for the highlight drawn next.
        choose(driver, "highlight")
        driver.ok("ui.click", {"label": "Colour"})
        poll("the colour menu", lambda: driver.ok("ui.inspect", {"query": "Green"})["widgets"])
        driver.ok("ui.click", {"label": "Green"})
        mark_line(driver, page, 4)
        expected.append(("Highlight", GREEN))
        settle(driver)
        save_screenshot(driver, program, "e2e_markup_colours_marked.png")
        save(driver, path)
        check_colours(path, expected)
        quit_program(driver, app)

    # The chosen colour is the tool's own after a restart too.
    with running_program(program, temp, display) as (app, driver):
        page = opened_page(driver, path)
        choose(driver, "highlight")
        mark_line(driver, page, 5)
        expected.append(("Highlight", GREEN))
        settle(driver)
        save_screenshot(driver, program, "e2e_markup_colours_restarted.png")
        save(driver, path)
        check_colours(path, expected)
        quit_program(driver, app)


def main():
    return run_on_xvfb("markup_colours", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
