#!/usr/bin/env python3
"""Document Titles with line feeds, direction overrides and a NUL, and a long title's revision
tab, in the tab strip and the window title under Xvfb.

Run by CTest from the repository root: tab_title_marks_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, xwininfo or qpdf is missing. Two small PDFs written here ask for their Title to be shown:
one Title holds a line feed, a right-to-left override and a NUL; the tab shows one line in the
logical order and the window title (read with xwininfo) goes on past the NUL. The other Title is
50 characters long: after a saved change its first revision's tab shows the shortened title
followed by "(revision 1)" whole. Screenshots are saved in the build folder as
e2e_tab_title_marks_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page)

MARKED_TITLE = "Annual\nreport \u202eevil.pdf\u0000tail"
LONG_TITLE = "Quarterly report of the regional planning office"


def pdf_text_string(text):
    data = b"\xfe\xff" + text.encode("utf-16-be")
    return "<" + data.hex() + ">"


def titled_pdf(path, title):
    objects = [
        "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences << /DisplayDocTitle true >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        f"<< /Title {pdf_text_string(title)} >>",
    ]
    out = b"%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += (f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R /Info 4 0 R >>\n"
            f"startxref\n{xref}\n%%EOF\n").encode()
    with open(path, "wb") as f:
        f.write(out)


def tabs(driver):
    return driver.ok("ui.inspect", {"role": "Tab"})["widgets"]


def shown_tab(driver, start):
    """The text the first tab whose label starts with `start` shows."""
    found = [w for w in tabs(driver) if (w.get("label") or "").startswith(start)]
    return found[0].get("value", found[0]["label"]) if found else None


def window_names(display):
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display],
                          capture_output=True, text=True).stdout
    return [line for line in tree.splitlines() if "Quib Pro" in line]


def click_widget(driver, widget):
    rect = widget["rect"]
    driver.ok("ui.click", {"x": (rect[0] + rect[2]) / 2, "y": (rect[1] + rect[3]) / 2})


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    marked = os.path.join(work, "marked.pdf")
    long_titled = os.path.join(work, "long.pdf")
    titled_pdf(marked, MARKED_TITLE)
    titled_pdf(long_titled, LONG_TITLE)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": marked})
        poll("the marked tab", lambda: shown_tab(driver, "Annual"))
        shown = shown_tab(driver, "Annual")
        check(shown == "Annual report evil.pdftail", f"the tab shows {shown!r}")
        poll("the window title", lambda: any("tail" in n for n in window_names(display)))
        save_screenshot(driver, program, "e2e_tab_title_marks_marked.png")

        driver.ok("ui.open", {"path": long_titled})
        poll("the long title's tab", lambda: shown_tab(driver, "Quarterly"))
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "comment.square", "square")
        driver.ok("ui.drag", {"from": [page[0] + 40, page[1] + 40],
                              "to": [page[0] + 120, page[1] + 100]})
        poll("the change", lambda: driver.state()["documents"][-1]["dirty"])
        choose_tool(driver, None, "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][-1]["dirty"])
        driver.ok("ui.command", {"id": "file.properties"})
        click_widget(driver, poll("the Advanced tab", lambda: labelled(driver, "Advanced"))[0])
        click_widget(driver, poll("the revision button",
                                  lambda: labelled(driver, "View revision 1"))[0])
        poll("the revision's tab", lambda: shown_tab(driver, LONG_TITLE + " (revision 1)"))
        shown = shown_tab(driver, LONG_TITLE + " (revision 1)")
        check(shown.endswith("\u2026 (revision 1)"), f"the revision tab shows {shown!r}")
        poll("the settled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_tab_title_marks_revision.png")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("tab_title_marks", ("Xvfb", "xwininfo", "qpdf"), False, run))
