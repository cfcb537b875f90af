#!/usr/bin/env python3
"""The bookmarks page of a file whose outline nests deeper than the panel lists, under Xvfb.

Run by CTest from the repository root: bookmarks_note_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing. A one-page file with a chain of 70 nested bookmarks stored closed, written here, shows
its first bookmark and the note that some bookmarks are not shown. The screenshot is saved in the
build folder as e2e_bookmarks_note.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, check, labelled, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, wait_for)

NOTE = "Some bookmarks are not shown here: the panel lists a limited number, nested a limited depth."


def nested_outline_file(path, levels):
    objects = ["<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /PageMode /UseOutlines >>",
               "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
               "<< /Type /Outlines /First 5 0 R /Last 5 0 R >>"]
    for i in range(levels):
        item = f"<< /Title (Level {i + 1}) /Parent {4 if i == 0 else 4 + i} 0 R /Dest [3 0 R /Fit]"
        if i + 1 < levels:
            item += f" /First {6 + i} 0 R /Last {6 + i} 0 R /Count -1"
        objects.append(item + " >>")
    data, offsets = b"%PDF-1.7\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += f"{number} 0 obj\n{body}\nendobj\n".encode()
    xref = len(data)
    data += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    data += b"".join(f"{offset:010} 00000 n \n".encode() for offset in offsets)
    data += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as out:
        out.write(data)


def run(program, temp, display):
    path = os.path.join(temp, "deep-outline.pdf")
    nested_outline_file(path, 70)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the page", lambda a: a["pages_on_screen"])
        driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
        poll("the first bookmark", lambda: labelled(driver, "Level 1"))
        poll("the note", lambda: labelled(driver, NOTE))
        settle(driver)
        save_screenshot(driver, program, "e2e_bookmarks_note.png")
        check(not labelled(driver, "Level 3"), "a bookmark stored closed shows its children")
        driver.ok("ui.quit")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("bookmarks_note", ("Xvfb",), False, run))
