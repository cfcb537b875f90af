#!/usr/bin/env python3
"""The page marks, link and comment properties dialogs driven through the automation socket under
a private X server.

Run by CTest from the repository root: dialogs_marks_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
pdftotext, qpdf or the shared corpus is missing. Adds a header and footer through the page marks
dialog and finds its text on the saved page, puts a watermark on the even pages of a span chosen in
the page range row and finds it on those pages only, draws a link with the link tool and finds its
web address in the saved file, changes the author and the border style of a corpus comment through
its properties, and makes a custom stamp from a picture the scripted picker names.
Screenshots go to the build folder as e2e_dialog_marks*.png, e2e_dialog_link.png,
e2e_dialog_comment_style.png, e2e_dialog_comment_props.png, e2e_dialog_custom_stamp.png and
e2e_custom_stamp_rows.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (typed_page, comments, choose_tool, active, click_widget, labelled, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

ELEVEN_PAGES = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
COMMENTED = os.path.join(CORPUS, "annots", "highlight-square-popup.pdf")
STAMP_PICTURE = os.path.join("tests", "data", "signature-ink.png")


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def dialog(driver):
    return driver.state()["dialog"] or ""


def point_on(rect, fx, fy):
    return [rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])]


def media_box(path):
    out = subprocess.run(["pdfinfo", "-box", "-f", "1", "-l", "1", path], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        if line.startswith("Page    1 MediaBox:"):
            return [float(v) for v in line.split(":")[1].split()]
    raise AssertionError(f"no media box in {out}")


def qdf(path):
    """The file in qpdf's plain form; exit 3 means it was written with warnings."""
    done = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, "-"],
                          capture_output=True)
    check(done.returncode in (0, 3), f"qpdf: {done.stderr!r}")
    return done.stdout


def save(driver, path, before):
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved file", lambda: os.path.getmtime(path) != before and
         not driver.state()["documents"][-1]["dirty"])


def header_and_footer(driver, program, work):
    path = os.path.join(work, "marks.pdf")
    shutil.copyfile(ELEVEN_PAGES, path)
    driver.ok("ui.open", {"path": path})
    poll("the document", lambda: active(driver) and active(driver)["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "edit.header_footer"})
    poll("the page marks dialog", lambda: dialog(driver).startswith("Marks"))
    poll("its body", lambda: "Add Header and Footer" in labels(driver))
    # The page range row names its subset list on screen, not only for the accessibility tree.
    check([w for w in driver.ok("ui.inspect", {"query": "Subset", "role": "Label"})["widgets"]
           if w.get("label") == "Subset"], "the page range row's Subset label")
    driver.ok("ui.focus", {"label": "Center Header Text"})
    driver.ok("ui.type", {"text": "Quarterly report"})
    # The token pickers name their tokens without the marks; Insert puts the whole token in.
    shown = {name: [w.get("value") for w in labelled(driver, name, "ComboBox")]
             for name in ("Page number token", "Date token")}
    check(shown == {"Page number token": ["1"], "Date token": ["m/d/yyyy"]},
          f"the pickers' names: {shown}")
    driver.ok("ui.click", {"label": "Page number token"})
    poll("the page number tokens", lambda: labelled(driver, "1 of n"))
    driver.ok("ui.click", {"label": "1 of n"})
    poll("the chosen token", lambda: [w.get("value") for w in
                                      labelled(driver, "Page number token", "ComboBox")] == ["1 of n"])
    driver.ok("ui.focus", {"label": "Right Footer Text"})
    driver.ok("ui.type", {"text": "Page "})
    driver.ok("ui.click", {"label": "Insert Page Number"})
    poll("the typed slots", lambda: "Applies to 11 pages" in labels(driver))
    save_screenshot(driver, program, "e2e_dialog_marks.png")
    driver.ok("ui.click", {"label": "OK"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    poll("the changed document", lambda: driver.state()["documents"][-1]["dirty"])
    save(driver, path, os.path.getmtime(path))
    text = subprocess.run(["pdftotext", "-f", "3", "-l", "3", path, "-"], capture_output=True,
                          text=True, check=True).stdout
    check("Quarterly report" in text, f"no header on page 3: {text!r}")
    check("Page 3 of 11" in text, f"no page number on page 3: {text!r}")

    # The watermark form with its preview, shown and left.
    driver.ok("ui.command", {"id": "edit.watermark"})
    poll("the watermark form", lambda: "Add Watermark" in labels(driver))
    driver.ok("ui.focus", {"label": "Watermark text"})
    driver.ok("ui.type", {"text": "DRAFT"})
    poll("the typed watermark", lambda: "Appear behind page" in labels(driver))
    save_screenshot(driver, program, "e2e_dialog_marks_watermark.png")
    driver.ok("ui.click", {"label": "Cancel"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    return path


def watermark_on_even_pages(driver, path):
    """The page range row from the window: pages 2 to 5, even pages only, gives pages 2 and 4."""
    driver.ok("ui.command", {"id": "edit.watermark"})
    poll("the watermark form", lambda: "Add Watermark" in labels(driver))
    check([w.get("enabled") for w in labelled(driver, "From page", "Slider")] == [False],
          "the first page field is off while All pages is chosen")
    driver.ok("ui.click", {"label": "Pages from"})
    poll("the page fields on", lambda: [w.get("enabled") for w in
                                        labelled(driver, "From page", "Slider")] == [True])
    typed_page(driver, "From page", 2)
    typed_page(driver, "To page", 5)
    driver.ok("ui.click", {"label": "Subset"})
    poll("the subset list", lambda: labelled(driver, "Even pages only"))
    driver.ok("ui.click", {"label": "Even pages only"})
    poll("the two pages", lambda: "Applies to 2 pages" in labels(driver))
    driver.ok("ui.click", {"label": "OK"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    poll("the changed document", lambda: driver.state()["documents"][-1]["dirty"])
    save(driver, path, os.path.getmtime(path))
    # The text is turned 45 degrees, so pdftotext reads it a letter or two a line.
    def letters(n):
        return "".join(subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), path, "-"],
                                      capture_output=True, text=True, check=True).stdout.split())
    marked = [n for n in range(1, 12) if "DRAFT" in letters(n)]
    check(marked == [2, 4], f"watermarked pages {marked}")


def link(driver, program, path):
    choose_tool(driver, "edit.link", "link")
    page = active(driver)["pages_on_screen"][0]["rect"]
    driver.ok("ui.drag", {"from": point_on(page, 0.2, 0.4), "to": point_on(page, 0.6, 0.5)})
    poll("the link dialog", lambda: dialog(driver) == "LinkProps")
    poll("its body", lambda: "Create Link" in labels(driver))
    check("Type the web address." in labels(driver), "no hint under the empty address")
    driver.ok("ui.focus", {"label": "Web address"})
    # Focusing selects the whole field, so the typed address replaces "https://".
    driver.ok("ui.type", {"text": "https://example.org/e2e"})
    poll("the typed address", lambda: "Type the web address." not in labels(driver))
    save_screenshot(driver, program, "e2e_dialog_link.png")
    driver.ok("ui.click", {"label": "OK"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    save(driver, path, os.path.getmtime(path))
    dump = qdf(path)
    check(b"/URI (https://example.org/e2e)" in dump, "no URI action in the saved file")
    driver.ok("ui.set", {"key": "quick", "value": "select"})


def qpdf_warnings(path):
    """qpdf --check's warnings with the file's name left out; errors fail here. The corpus file
    has an object at offset 0 in its cross-reference table, which an added revision keeps."""
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode in (0, 3), f"qpdf --check: {checked.stdout}{checked.stderr}")
    return {line.replace(path, "") for line in checked.stderr.splitlines()
            if line.startswith("WARNING")}


def square_border_style(path):
    """BS of the file's square comment as qpdf reads it, references followed."""
    done = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True,
                          text=True)
    check(done.returncode in (0, 3), f"qpdf --json: {done.stderr!r}")
    objects = json.loads(done.stdout)["qpdf"][1]

    def value(item):
        if isinstance(item, str) and item.endswith(" R"):
            item = objects["obj:" + item].get("value")
        return item

    for entry in objects.values():
        item = entry.get("value") if isinstance(entry, dict) else None
        if isinstance(item, dict) and item.get("/Subtype") == "/Square":
            return value(item.get("/BS")) or {}
    raise AssertionError("no square comment in the saved file")


def comment_properties(driver, program, work):
    path = os.path.join(work, "comments.pdf")
    shutil.copyfile(COMMENTED, path)
    driver.ok("ui.open", {"path": path})
    poll("the commented document",
         lambda: active(driver) and active(driver)["canvas"] and
         any(c["subtype"] == "Square" for c in comments(driver)))
    poll("the settled page", lambda: settled_page(driver))
    state = active(driver)
    square = next(c for c in comments(driver) if c["subtype"] == "Square")
    page = state["pages_on_screen"][0]["rect"]
    box = media_box(path)
    fx = ((square["rect"][0] + square["rect"][2]) / 2 - box[0]) / (box[2] - box[0])
    fy = (box[3] - (square["rect"][1] + square["rect"][3]) / 2) / (box[3] - box[1])
    at = point_on(page, fx, fy)
    driver.ok("ui.click", {"x": at[0], "y": at[1], "button": "secondary"})
    poll("the comment's menu", lambda: "Properties…" in labels(driver))
    driver.ok("ui.click", {"label": "Properties…"})
    poll("the comment properties", lambda: dialog(driver) == "CommentProps")
    # The square has no BS: its border reads as solid, and picking Dashed is sent as a change.
    poll("the border style row", lambda: labelled(driver, "Line style", "ComboBox"))
    check(labelled(driver, "Line style", "ComboBox")[0].get("value") == "Solid",
          "a square without BS shows a solid border")
    click_widget(driver, labelled(driver, "Line style", "ComboBox")[0])
    poll("the border styles", lambda: {"Solid", "Dashed", "Beveled", "Inset", "Underline"} <=
         set(labels(driver)))

    def dashed():
        box = labelled(driver, "Line style", "ComboBox")
        if box and box[0].get("value") == "Dashed":
            return True
        listed = [w for w in labelled(driver, "Dashed") if box and
                  w["rect"][1] >= box[0]["rect"][3] - 1]
        if listed:
            click_widget(driver, listed[0])
        return False
    poll("Dashed shown as the border style", dashed)
    save_screenshot(driver, program, "e2e_dialog_comment_style.png")
    driver.ok("ui.click", {"label": "General"})
    poll("the General tab", lambda: "Modified" in labels(driver))
    driver.ok("ui.focus", {"label": "Author"})
    driver.ok("ui.key", {"key": "End"})
    driver.ok("ui.type", {"text": " (checked)"})
    poll("the typed author", lambda: driver.state()["dialog"] == "CommentProps")
    save_screenshot(driver, program, "e2e_dialog_comment_props.png")
    driver.ok("ui.click", {"label": "OK"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    poll("the changed comment", lambda: driver.state()["documents"][-1]["dirty"])
    save(driver, path, os.path.getmtime(path))
    dump = qdf(path)
    check(b"jane \\(checked\\)" in dump, "the new author is not in the saved file")
    check(qpdf_warnings(path) <= qpdf_warnings(COMMENTED), "qpdf --check finds new faults")
    bs = square_border_style(path)
    check(bs.get("/S") == "/D" and bs.get("/D") == [3], f"the saved square's BS: {bs!r}")


def custom_stamp(driver, program):
    """"Create custom stamp…" in the Stamps tool group asks for a picture (the scripted picker
    names one), the dialog saves it as a stamp, and its row chooses it as the stamp tool."""
    driver.ok("ui.command", {"id": "comment.stamp"})
    create = poll("the create row", lambda: [w for w in driver.ok("ui.inspect", {"query": "Create custom stamp"})["widgets"]
                                            if w.get("label") == "Create custom stamp…"])
    driver.ok("ui.click", {"id": create[0]["id"]})
    poll("the stamp dialog", lambda: "Create Custom Stamp" in labels(driver))
    check("From signature-ink.png" in labels(driver), "the dialog names the picked file")
    save_screenshot(driver, program, "e2e_dialog_custom_stamp.png")
    driver.ok("ui.click", {"label": "OK"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    poll("the stamp tool", lambda: driver.state().get("quick_tool") == "custom-stamp-0")
    # Listed by its name under its category (the heading itself is checked headless).
    poll("the stamp's row", lambda: {"My stamps", "signature-ink"} <= set(labels(driver)))
    save_screenshot(driver, program, "e2e_custom_stamp_rows.png")
    driver.ok("ui.set", {"key": "quick", "value": "select"})


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(os.path.abspath(STAMP_PICTURE) + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        path = header_and_footer(driver, program, work)
        watermark_on_even_pages(driver, path)
        link(driver, program, path)
        comment_properties(driver, program, work)
        custom_stamp(driver, program)


def main():
    return run_on_xvfb("dialogs_marks", ("Xvfb", "pdftotext", "qpdf", "pdfinfo"), True, run)


if __name__ == "__main__":
    sys.exit(main())
