#!/usr/bin/env python3
"""The eraser and a recoloured rectangle on a page of drawings, end to end.

Run by CTest from the repository root: comment_tools_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. On a copy of annots/ink-multiple.pdf (three
free-hand drawings in separate places) an eraser stroke across the middle drawing changes that
drawing alone; the rectangle tool takes "Blue" from its colour menu for the rectangle drawn next; the saved file passes qpdf --check and holds both edits. The rectangle tool's options bar shows its pin, colour, fill, opacity and thickness buttons. With the select tool a drag
on a drawing that is not selected selects it and moves it, which a second save keeps. Screenshots are saved in
the build folder as e2e_comment_tools_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, comments, active, wait_for, run_on_xvfb, CORPUS, check, choose_tool,
                            poll, running_program, save_screenshot, settled_page,
                            answer_unsaved_prompts, labelled)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "annots", "ink-multiple.pdf")
WIDTH, HEIGHT = 612.0, 792.0


def of_kind(driver, subtype):
    return [c for c in comments(driver) if c["subtype"] == subtype]


def screen(rect, x, y):
    """A page point given in PDF points (y up), on the screen."""
    return [rect[0] + x / WIDTH * (rect[2] - rect[0]),
            rect[1] + (HEIGHT - y) / HEIGHT * (rect[3] - rect[1])]


def choose(driver, command, quick_name):
    driver.ok("ui.command", {"id": command})
    poll(f"the {quick_name} tool", lambda: driver.state().get("quick_tool") == quick_name)


def saved_annotations(path, subtype):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for value in json.loads(out)["qpdf"][1].values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and body.get("/Subtype") == subtype:
            found.append(body)
    return found


def tool_bar_buttons(driver, program):
    """The rectangle tool's options bar: pin, colour, fill (none yet), opacity and thickness."""
    driver.ok("ui.command", {"id": "comment.square"})
    poll("the rectangle tool", lambda: driver.state().get("quick_tool") == "square")
    for name in ("Keep tool selected", "Colour", "Fill colour: none", "Opacity", "Line thickness"):
        poll(f"the bar's {name!r}", lambda: labelled(driver, name, "Button"))
    driver.ok("ui.click", {"label": "Colour"})
    poll("the colour menu", lambda: labelled(driver, "Other colour…", "Button"))
    settle(driver)
    save_screenshot(driver, program, "e2e_comment_tools_colours.png")
    driver.ok("ui.key", {"key": "Escape"})
    typed_slider_values(driver, program)


def typed_slider_values(driver, program):
    """A value typed into the Opacity or Line thickness slider (Ctrl and a click) moves to the
    slider's nearest step: 5 for the opacity, half a point for the thickness."""
    for button, slider, typed, shown in (("Opacity", "Opacity", "37", "35"),
                                         ("Line thickness", "Line thickness", "2.3", "2.5")):
        driver.ok("ui.click", {"label": button})
        found = poll(f"the {slider} slider", lambda: labelled(driver, slider, "Slider"))
        r = found[0]["rect"]
        at = [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2]
        driver.ok("ui.drag", {"from": at, "to": at, "steps": 1, "modifiers": ["ctrl"]})
        settle(driver)
        driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
        driver.ok("ui.type", {"text": typed})
        driver.ok("ui.key", {"key": "Enter"})
        poll(f"{slider} at {shown}", lambda: [w.get("value") for w in
                                             labelled(driver, slider, "Slider")] == [shown])
        settle(driver)
        save_screenshot(driver, program, f"e2e_comment_tools_{slider.lower().replace(' ', '_')}.png")
        driver.ok("ui.key", {"key": "Escape"})


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "ink.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        state = wait_for(driver, "the three drawings", lambda a: len(of_kind(driver, "Ink")) == 3)
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        before = sorted(of_kind(driver, "Ink"), key=lambda c: c["rect"][0])

        # One stroke straight down through the middle drawing.
        choose(driver, "comment.eraser", "eraser")
        middle = before[1]["rect"]
        x = (middle[0] + middle[2]) / 2
        driver.ok("ui.drag", {"from": screen(page, x, middle[3] + 6),
                              "to": screen(page, x, middle[1] - 6)})
        poll("the erased drawing", lambda: driver.state()["documents"][0]["dirty"])
        settle(driver)
        save_screenshot(driver, program, "e2e_comment_tools_erased.png")

        # Blue from the rectangle tool's colour menu (its own colour is red), then a rectangle.
        driver.ok("ui.command", {"id": "comment.square"})
        poll("the rectangle tool", lambda: driver.state().get("quick_tool") == "square")
        driver.ok("ui.click", {"label": "Colour"})
        poll("the colour menu", lambda: driver.ok("ui.inspect", {"query": "Blue"})["widgets"])
        driver.ok("ui.click", {"label": "Blue"})
        driver.ok("ui.drag", {"from": screen(page, 100, 300), "to": screen(page, 300, 200)})
        wait_for(driver, "the rectangle", lambda a: of_kind(driver, "Square"))
        settle(driver)
        save_screenshot(driver, program, "e2e_comment_tools_rectangle.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved file", lambda: not driver.state()["documents"][0]["dirty"])
        subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
        tool_bar_buttons(driver, program)
        # Only the middle drawing lost points; the other two are as they were.
        drawings = sorted(saved_annotations(DOCUMENT, "/Ink"), key=lambda i: i["/Rect"][0])
        original = {tuple(i["/Rect"]): i["/InkList"] for i in drawings}
        kept = [i for i in saved_annotations(path, "/Ink") if original.get(tuple(i["/Rect"])) == i["/InkList"]]
        check(len(kept) == 2 and len(original) == 3, f"unchanged drawings: {len(kept)} of 3")
        changed = [i for i in saved_annotations(path, "/Ink") if i not in kept]
        remaining = sum(len(stroke) for c in changed for stroke in c["/InkList"])
        check(len(changed) == 1 and 0 < remaining < sum(map(len, drawings[1]["/InkList"])),
              f"the erased drawing: {remaining} coordinates left")
        squares = saved_annotations(path, "/Square")
        check(len(squares) == 1, f"saved rectangles: {squares}")
        blue = squares[0].get("/C", [])
        check(len(blue) == 3 and blue[2] > 0.6 and blue[0] < 0.4, f"the rectangle's colour: {blue}")
        move_unselected_drawing(driver, program, page, path)
        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            answer_unsaved_prompts(driver, app, "Don't Save")


def move_unselected_drawing(driver, program, page, path):
    """With the select tool a drag on a drawing that is not selected picks it up and moves it."""
    choose_tool(driver, "tool.select", "select")
    at = screen(page, 20, 20)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    # The rectangle just drawn is the selected comment: Escape lets it go.
    driver.ok("ui.key", {"key": "Escape"})
    poll("no comment selected", lambda: active(driver).get("selected_comment") is None)
    first = sorted(of_kind(driver, "Ink"), key=lambda c: c["rect"][0])[0]
    r = first["rect"]
    # A point of the drawing's box away from its strokes still picks it: the box is its grip.
    start = screen(page, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2)
    end = screen(page, (r[0] + r[2]) / 2 + 40, (r[1] + r[3]) / 2)
    driver.ok("ui.drag", {"from": start, "to": end})

    def moved(a):
        ink = [c for c in of_kind(driver, "Ink") if abs(c["rect"][1] - r[1]) < 0.5]
        return any(abs(c["rect"][0] - (r[0] + 40)) < 1.5 for c in ink) and a.get("selected_comment")
    wait_for(driver, "the drawing moved 40 points right and selected", moved)
    settle(driver)
    save_screenshot(driver, program, "e2e_comment_tools_moved.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved move", lambda: not driver.state()["documents"][0]["dirty"])
    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    if shutil.which("mutool"):
        picture = os.path.join(os.path.dirname(path), "moved.png")
        subprocess.run(["mutool", "draw", "-q", "-r", "36", "-o", picture, path, "1"], check=True,
                       capture_output=True)
        check(os.path.getsize(picture) > 0, "mutool renders the saved page")
    rects = [i["/Rect"] for i in saved_annotations(path, "/Ink")]
    check(any(abs(min(x[0], x[2]) - (r[0] + 40)) < 1.5 for x in rects),
          f"the saved drawing's place: {rects}")


def main():
    return run_on_xvfb("comment_tools", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
