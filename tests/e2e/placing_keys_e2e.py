#!/usr/bin/env python3
"""The keys while a polygon is being placed belong to it, under Xvfb.

Run by CTest from the repository root: placing_keys_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. On a copy of tagged/pdfua-and-pdfa.pdf a rectangle is
drawn and stays selected; with the polygon tool three vertices are placed. The Edit menu's Undo
row names the vertex step. Backspace, Delete and Backspace take the three vertices back one by
one (the last one ends the shape) and leave the rectangle alone: no "Delete comment" step, the
rectangle still selected. Then a polygon is finished and the file saved: qpdf --json finds the
Square and the Polygon. Screenshots are saved in the build folder as e2e_placing_keys_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, active, check, choose_tool, comments, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for, CORPUS)

DOCUMENT = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")


def point_on(page, fx, fy):
    return [page[0] + fx * (page[2] - page[0]), page[1] + fy * (page[3] - page[1])]


def subtypes(driver):
    return sorted(c["subtype"] for c in comments(driver))


def undo_label(driver):
    return undo_step(driver)


def saved_subtypes(path):
    listed = subprocess.run(["qpdf", "--json=1", "--json-key=objects", path], check=True,
                            capture_output=True, text=True).stdout
    found = []
    for value in json.loads(listed)["objects"].values():
        if isinstance(value, dict) and value.get("/Type") == "/Annot":
            found.append(value.get("/Subtype"))
    return sorted(found)


def menu_rows(driver):
    return driver.ok("ui.inspect", {"role": "menuitem"})["widgets"]


def edit_menu_rows(driver, program):
    """Menu › Edit opened: its rows' labels, a screenshot of it; the menus closed again."""
    driver.ok("ui.click", {"label": "Menu"})
    edit = poll("the Edit entry", lambda: next(
        (w for w in driver.ok("ui.inspect", {"role": "menu"})["widgets"]
         if w.get("label") == "Edit"), None))
    rect = edit["rect"]
    driver.ok("ui.click", {"x": (rect[0] + rect[2]) / 2, "y": (rect[1] + rect[3]) / 2})
    rows = poll("the Edit rows", lambda: [w["label"] for w in menu_rows(driver)
                                          if (w.get("label") or "").startswith("Redo")]
                and [w["label"] for w in menu_rows(driver)])
    save_screenshot(driver, program, "e2e_placing_keys_edit_menu.png")
    driver.ok("ui.click", {"x": 2, "y": 2})
    poll("the menus closed", lambda: not menu_rows(driver))
    return rows


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "shapes.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]

        choose_tool(driver, "comment.square", "square")
        driver.ok("ui.drag", {"from": point_on(page, 0.55, 0.5), "to": point_on(page, 0.8, 0.65)})
        poll("the rectangle", lambda: subtypes(driver) == ["Square"])
        poll("the rectangle selected", lambda: active(driver)["selected_comment"])

        choose_tool(driver, "comment.polygon", "polygon")
        for fx, fy in ((0.2, 0.2), (0.45, 0.2), (0.35, 0.35)):
            at = point_on(page, fx, fy)
            driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "three vertices", lambda a: a["canvas"]["drawing_vertices"] == 3)
        check(active(driver)["selected_comment"], "placing the polygon dropped the selection")
        rows = edit_menu_rows(driver, program)
        check("Undo Add vertex" in rows, f"the Edit menu's Undo row reads {rows}")
        save_screenshot(driver, program, "e2e_placing_keys_three_vertices.png")

        for key, left in (("Backspace", 2), ("Delete", 1), ("Backspace", 0)):
            driver.ok("ui.key", {"key": key})
            wait_for(driver, f"{left} vertices after {key}",
                     lambda a, left=left: a["canvas"]["drawing_vertices"] == left)
            poll("the key's frame done", lambda: not active(driver)["canvas"]["pending_edit"])
            check(subtypes(driver) == ["Square"], f"{key} deleted the rectangle")
            check(undo_label(driver) != "Delete comment", f"{key} queued a comment deletion")
        check(active(driver)["selected_comment"], "the rectangle lost its selection")
        save_screenshot(driver, program, "e2e_placing_keys_taken_back.png")

        for fx, fy in ((0.2, 0.2), (0.45, 0.2), (0.35, 0.35)):
            at = point_on(page, fx, fy)
            driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "three vertices again", lambda a: a["canvas"]["drawing_vertices"] == 3)
        driver.ok("ui.key", {"key": "Enter"})
        poll("the polygon", lambda: subtypes(driver) == ["Polygon", "Square"])
        choose_tool(driver, None, "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    saved = saved_subtypes(path)
    check("/Square" in saved and "/Polygon" in saved, f"the saved file's comments are {saved}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("placing_keys", ("Xvfb", "qpdf"), True, run))
