#!/usr/bin/env python3
"""The comment tools driven through the automation socket under a private X server.

Run by CTest from the repository root: comments_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf, mutool or the shared corpus is missing. On a copy of pages/page-labels-11.pdf: highlights
the first words with the highlight tool, picks "Red" in the rectangle tool's colour menu and
draws a rectangle, draws a free-hand stroke, adds a note and a text box, replies to the note
from its context menu, deletes the stroke and undoes that, then saves and reads the file back
with qpdf and mutool. Screenshots are saved in the build folder as e2e_comments_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (comments, active, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, read_ppm, save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
WIDTH, HEIGHT = 612.0, 792.0
RED = [0.89, 0.13, 0.13]


def of_kind(driver, subtype):
    return [c for c in comments(driver) if c["subtype"] == subtype]


def screen(rect, x, y):
    """A point of the page given from its top-left corner in PDF points, on the screen."""
    return [rect[0] + x / WIDTH * (rect[2] - rect[0]), rect[1] + y / HEIGHT * (rect[3] - rect[1])]


def click(driver, at, button=None):
    params = {"x": at[0], "y": at[1]}
    if button:
        params["button"] = button
    driver.ok("ui.click", params)


def choose(driver, command, quick_name):
    driver.ok("ui.command", {"id": command})
    poll(f"the {quick_name} tool", lambda: driver.state().get("quick_tool") == quick_name)


def labels(driver):
    tree = driver.ok("ui.inspect")
    found = []

    def walk(node):
        if isinstance(node, dict):
            if node.get("label"):
                found.append(node["label"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)
    walk(tree)
    return found


def compose(driver, text):
    wait_for(driver, "the composer", lambda a: a["canvas"]["composer_open"])
    driver.ok("ui.type", {"text": text})
    driver.ok("ui.click", {"label": "Post"})


def annotations(path):
    """Page 1's annotation dictionaries as qpdf reads them."""
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    objects = json.loads(out)["qpdf"][1]
    found = []
    for value in objects.values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and body.get("/Type") == "/Annot" or (
                isinstance(body, dict) and body.get("/Subtype") in (
                    "/Highlight", "/Square", "/Ink", "/Text", "/FreeText", "/Popup")):
            found.append(body)
    return found


def red_pixels_near(ppm, box, scale):
    """Counts strongly red pixels along the top edge of a PDF box (x0, y0, x1, y1, y up)."""
    width, height, rows = read_ppm(ppm)
    top = int(round((HEIGHT - box[3]) * scale))
    count = 0
    for y in range(max(top - 2, 0), min(top + 3, height)):
        row = rows[y]
        for x in range(int(box[0] * scale) + 2, min(int(box[2] * scale) - 2, width)):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if r > 170 and g < 110 and b < 110:
                count += 1
    return count


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "commented.pdf")
    shutil.copyfile(DOCUMENT, path)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page",
                 lambda a: a["pages_on_screen"] and a["raster_memory"]["page_count"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]

        # A highlight over the first line's words, dragged with the highlight tool.
        choose(driver, "comment.highlight", "highlight")
        driver.ok("ui.drag", {"from": screen(page, 66, 58), "to": screen(page, 168, 78)})
        state = wait_for(driver, "the highlight", lambda a: of_kind(driver, "Highlight"))

        # The drawing tools' menu (the tool strip's flyout) lists its tools, the active one
        # checked; a row chooses its tool.
        choose(driver, "comment.ink", "ink")
        driver.ok("ui.click", {"label": "Draw"})
        poll("the drawing tools menu", lambda: "Connected lines" in labels(driver))
        save_screenshot(driver, program, "e2e_comments_tool_menu.png")
        driver.ok("ui.click", {"label": "Rectangle"})
        poll("the rectangle tool", lambda: driver.state().get("quick_tool") == "square")

        # "Red" from the rectangle's colour menu, then a rectangle.
        save_screenshot(driver, program, "e2e_comments_options_bar.png")
        driver.ok("ui.click", {"label": "Colour"})
        poll("the colour menu", lambda: "Other colour…" in labels(driver))
        save_screenshot(driver, program, "e2e_comments_colour_menu.png")
        driver.ok("ui.click", {"label": "Red"})
        poll("the closed colour menu", lambda: "Other colour…" not in labels(driver))
        driver.ok("ui.drag", {"from": screen(page, 120, 200), "to": screen(page, 320, 300)})
        wait_for(driver, "the rectangle", lambda a: of_kind(driver, "Square"))

        # A free-hand stroke.
        choose(driver, "comment.ink", "ink")
        driver.ok("ui.drag", {"from": screen(page, 380, 220), "to": screen(page, 520, 330)})
        state = wait_for(driver, "the ink stroke", lambda a: of_kind(driver, "Ink"))
        ink = of_kind(driver, "Ink")[0]

        # A note and a text box, each typed into the composer.
        choose(driver, "comment.note", "note")
        click(driver, screen(page, 480, 120))
        compose(driver, "Check this figure")
        wait_for(driver, "the note", lambda a: of_kind(driver, "Text"))
        choose(driver, "comment.freetext", "freetext")
        click(driver, screen(page, 120, 420))
        compose(driver, "Boxed remark")
        state = wait_for(driver, "the text box", lambda a: of_kind(driver, "FreeText"))
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_comments_drawn.png")

        # A reply from the note's context menu.
        driver.ok("ui.set", {"key": "quick", "value": "select"})
        poll("the select tool", lambda: driver.state().get("quick_tool") == "select")
        note = [c for c in of_kind(driver, "Text") if not c["reply"]][0]
        note_at = screen(page, (note["rect"][0] + note["rect"][2]) / 2,
                         HEIGHT - (note["rect"][1] + note["rect"][3]) / 2)
        click(driver, note_at, "secondary")
        poll("the note's menu", lambda: "Reply" in labels(driver))
        driver.ok("ui.click", {"label": "Reply"})
        # The reply is typed in the Comments panel, under the note, which has the keyboard.
        poll("the reply box focused", lambda: [
            w for w in driver.ok("ui.inspect", {"query": "Add a reply", "role": "TextInput"})["widgets"]
            if w.get("focused")])
        driver.ok("ui.type", {"text": "Agreed"})
        driver.ok("ui.key", {"key": "Enter"})
        state = wait_for(driver, "the reply",
                         lambda a: any(c["reply"] for c in of_kind(driver, "Text")))
        reply = [c for c in of_kind(driver, "Text") if c["reply"]][0]
        check(reply["contents"] == "Agreed", f"reply: {reply}")
        save_screenshot(driver, program, "e2e_comments_reply.png")

        # Delete the stroke, then undo.
        ink_at = screen(page, 450, 275)
        click(driver, ink_at)
        wait_for(driver, "the selected stroke", lambda a: a["selected_comment"])
        driver.ok("ui.key", {"key": "Delete"})
        wait_for(driver, "the deleted stroke", lambda a: not of_kind(driver, "Ink"))
        driver.ok("ui.key", {"key": "Z", "modifiers": ["ctrl"]})
        state = wait_for(driver, "the stroke back", lambda a: of_kind(driver, "Ink"))
        check(of_kind(driver, "Ink")[0]["rect"] == ink["rect"], f"ink after undo: {state}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_comments_undone.png")

        # Saved, and read back by tools that are not ours.
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout}{checked.stderr}")
        found = annotations(path)
        kinds = sorted(a.get("/Subtype") for a in found if a.get("/Subtype") != "/Popup")
        check(kinds == ["/FreeText", "/Highlight", "/Ink", "/Square", "/Text", "/Text"],
              f"saved comments: {kinds}")
        for a in found:
            if a.get("/Subtype") in ("/Popup", "/Text"):
                continue
            check(isinstance(a.get("/AP"), dict) and "/N" in a["/AP"],
                  f"{a.get('/Subtype')} has no normal appearance")
        square = next(a for a in found if a.get("/Subtype") == "/Square")
        check(all(abs(c - e) < 0.005 for c, e in zip(square["/C"], RED)), f"square colour: {square}")
        replies = [a for a in found if a.get("/Subtype") == "/Text" and "/IRT" in a]
        check(len(replies) == 1, f"replies: {replies}")
        highlight = next(a for a in found if a.get("/Subtype") == "/Highlight")
        quads = highlight["/QuadPoints"]
        check(min(quads[0::2]) < 80 and max(quads[0::2]) > 150, f"highlight quads: {quads}")

        text = subprocess.run(["mutool", "draw", "-F", "txt", "-o", "-", path, "1"],
                              capture_output=True, text=True).stdout
        check("Boxed remark" in text, f"the text box's text is not drawn: {text!r}")
        picture = os.path.join(work, "page.ppm")
        subprocess.run(["mutool", "draw", "-r", "72", "-o", picture, path, "1"], check=True,
                       capture_output=True)
        box = [float(v) for v in square["/Rect"]]
        check(red_pixels_near(picture, box, 1.0) > 20, "mutool draws no red rectangle")
        # The original page draws no red there: the colour is the comment's.
        bare = os.path.join(work, "original.ppm")
        subprocess.run(["mutool", "draw", "-r", "72", "-o", bare, DOCUMENT, "1"], check=True,
                       capture_output=True)
        check(red_pixels_near(bare, box, 1.0) == 0, "red pixels on the original page")


def main():
    return run_on_xvfb("comments", ("Xvfb", "qpdf", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
