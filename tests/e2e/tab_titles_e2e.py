#!/usr/bin/env python3
"""The tab's title and Undo while a polygon is placed, under Xvfb.

Run by CTest from the repository root: tab_titles_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. On a copy of tagged/pdfua-and-pdfa.pdf (an Info Title
"Test document" that the document asks to be shown): the tab is titled "Test document", not
with the file's name. With the polygon tool three vertices are placed; Ctrl+Z and then the
automation's edit.undo each take back one vertex and leave the document unchanged; the polygon
finished with two more vertices is saved (qpdf --check passes, the file has a Polygon), and its
first revision, opened from Document Properties, is titled "Test document (revision 1)".
Screenshots are saved in the build folder as e2e_tab_titles_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, comments, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for, CORPUS)

DOCUMENT = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")


def point_on(page, fx, fy):
    return [page[0] + fx * (page[2] - page[0]), page[1] + fy * (page[3] - page[1])]


def click(driver, page, fx, fy):
    x, y = point_on(page, fx, fy)
    driver.ok("ui.click", {"x": x, "y": y})


def click_widget(driver, widget):
    rect = widget["rect"]
    driver.ok("ui.click", {"x": (rect[0] + rect[2]) / 2, "y": (rect[1] + rect[3]) / 2})


def vertices(driver):
    return active(driver)["canvas"]["drawing_vertices"]


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "titled.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the tab titled by the document", lambda: labelled(driver, "Test document", "Tab"))
        check(not labelled(driver, "titled.pdf", "Tab"), "the tab still shows the file name")
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_tab_titles_own.png")

        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "comment.polygon", "polygon")
        for fx, fy in ((0.2, 0.2), (0.5, 0.2), (0.4, 0.35)):
            click(driver, page, fx, fy)
        wait_for(driver, "three vertices", lambda a: a["canvas"]["drawing_vertices"] == 3)
        save_screenshot(driver, program, "e2e_tab_titles_three_vertices.png")
        driver.ok("ui.key", {"key": "Z", "modifiers": ["ctrl"]})
        wait_for(driver, "a vertex taken back by Ctrl+Z",
                 lambda a: a["canvas"]["drawing_vertices"] == 2)
        driver.ok("ui.command", {"id": "edit.undo"})
        wait_for(driver, "a vertex taken back by edit.undo",
                 lambda a: a["canvas"]["drawing_vertices"] == 1)
        check(not driver.state()["documents"][0]["dirty"], "Undo changed the document")
        save_screenshot(driver, program, "e2e_tab_titles_one_vertex.png")

        for fx, fy in ((0.5, 0.2), (0.35, 0.4)):
            click(driver, page, fx, fy)
        wait_for(driver, "three vertices again", lambda a: a["canvas"]["drawing_vertices"] == 3)
        driver.ok("ui.key", {"key": "Enter"})
        poll("the polygon", lambda: any(c["subtype"] == "Polygon" for c in comments(driver)))
        check(vertices(driver) == 0, "the finished polygon is still being placed")
        choose_tool(driver, None, "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

        driver.ok("ui.command", {"id": "file.properties"})
        advanced = poll("the Advanced tab", lambda: labelled(driver, "Advanced"))
        click_widget(driver, advanced[0])
        button = poll("the revision button", lambda: labelled(driver, "View revision 1"))
        click_widget(driver, button[0])
        poll("the revision's tab",
             lambda: labelled(driver, "Test document (revision 1)", "Tab"))
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_tab_titles_revision.png")

    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    with open(path, "rb") as f:
        check(b"/Polygon" in f.read(), "the saved file has no polygon")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("tab_titles", ("Xvfb", "qpdf"), True, run))
