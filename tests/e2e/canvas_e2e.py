#!/usr/bin/env python3
"""The page canvas tools driven through the automation socket under a private X server.

Run by CTest from the repository root: canvas_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Chooses the rectangle comment tool, draws a rectangle on the first
page and reads the new comment back from the state, picks it with the select tool, measures a
distance and shows the organise grid; screenshots of each step are
saved in the build folder as e2e_canvas_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (comments, choose_tool, active, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def wait_for(driver, what, probe):
    def probed():
        state = active(driver)
        return state if state and probe(state) else None
    return poll(what, probed)



def point_on(rect, fx, fy):
    return [rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])]


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        state = wait_for(driver, "the first page",
                         lambda a: a["pages_on_screen"] and a["raster_memory"]["page_count"])
        poll("the settled page", lambda: settled_page(driver))
        state = active(driver)
        page = state["pages_on_screen"][0]["rect"]
        before = len(comments(driver))

        # A rectangle comment from a drag.
        choose_tool(driver, "comment.square", "square")
        driver.ok("ui.drag", {"from": point_on(page, 0.2, 0.3), "to": point_on(page, 0.6, 0.45)})
        state = wait_for(driver, "the new rectangle comment",
                         lambda a: len(comments(driver)) == before + 1)
        squares = [c for c in comments(driver) if c["subtype"] == "Square"]
        check(len(squares) == 1 and squares[0]["page"] == 1, f"comments: {comments(driver)}")
        check(state["canvas"]["last_edit"] is not None, f"last edit: {state['canvas']}")
        driver.ok("ui.move", {"x": point_on(page, 0.8, 0.6)[0], "y": point_on(page, 0.8, 0.6)[1]})
        wait_for(driver, "the drawing cursor", lambda a: a["canvas"]["cursor"] == "crosshair")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_canvas_comment.png")

        # A tiny drag draws nothing.
        driver.ok("ui.drag", {"from": point_on(page, 0.7, 0.7), "to": point_on(page, 0.701, 0.701)})
        state = active(driver)
        check(len(comments(driver)) == before + 1, "a one-point drag made a comment")

        # The select tool picks the comment; its frame and grips show.
        choose_tool(driver, None, "select")
        centre = point_on(page, 0.4, 0.375)
        driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
        state = wait_for(driver, "the selected comment", lambda a: a["selected_comment"])
        check(state["selected_comment"]["page"] == 1, f"selected: {state['selected_comment']}")
        save_screenshot(driver, program, "e2e_canvas_selected.png")

        # A distance: two clicks, the live line shown after the first.
        choose_tool(driver, "measure.distance", "measure-distance")
        start = point_on(page, 0.15, 0.8)
        end = point_on(page, 0.75, 0.8)
        driver.ok("ui.click", {"x": start[0], "y": start[1]})
        wait_for(driver, "the first vertex", lambda a: len(a["canvas"]["measure_vertices"]) == 1)
        driver.ok("ui.move", {"x": end[0], "y": end[1] - 40})
        save_screenshot(driver, program, "e2e_canvas_measuring.png")
        driver.ok("ui.click", {"x": end[0], "y": end[1]})
        state = wait_for(driver, "the measurement",
                         lambda a: len(comments(driver)) == before + 2)
        lines = [c for c in comments(driver) if c["subtype"] == "Line"]
        check(len(lines) == 1 and lines[0]["contents"], f"measurement: {comments(driver)}")
        check(state["canvas"]["last_edit"] is not None, f"last edit: {state['canvas']}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_canvas_measured.png")

        # A note: a click opens the composer, the typed text becomes its contents.
        choose_tool(driver, "comment.note", "note")
        spot = point_on(page, 0.8, 0.2)
        driver.ok("ui.click", {"x": spot[0], "y": spot[1]})
        wait_for(driver, "the note composer", lambda a: a["canvas"]["composer_open"])
        driver.ok("ui.type", {"text": "Looks good"})
        save_screenshot(driver, program, "e2e_canvas_note.png")
        driver.ok("ui.click", {"label": "Post"})
        state = wait_for(driver, "the note", lambda a: len(comments(driver)) == before + 3)
        # Comments are listed from the page's top down: find the note by its kind.
        notes = [c for c in comments(driver) if c["subtype"] == "Text"]
        check(len(notes) == 1 and notes[0]["contents"] == "Looks good", f"notes: {notes}")

        # The organise grid with its card buttons.
        choose_tool(driver, None, "select")
        driver.ok("ui.set", {"key": "organize", "value": "on"})
        wait_for(driver, "the grid's thumbnails",
                 lambda a: a["organize"] and a["raster_memory"]["thumbnail_count"] >= 3)
        # Hovering the first card shows its rotate and delete buttons.
        driver.ok("ui.move", {"x": 475, "y": 250})
        save_screenshot(driver, program, "e2e_canvas_grid.png")
        # Unsaved changes make quitting ask first; the run ends by killing the program.


def main():
    return run_on_xvfb("canvas", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
