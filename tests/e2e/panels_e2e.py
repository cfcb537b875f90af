#!/usr/bin/env python3
"""The bookmarks panel's editing, the measurement export and the tools panel's group options
under a private X server.

Run by CTest from the repository root: panels_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. On a copy of structure/outlines-with-actions.pdf: renames a
bookmark from its row menu, moves it up, adds one with the New bookmark command and deletes it
again, saves and reads the outline back with mutool, then searches the bookmarks for "glarp". Measures a distance on a copy
of structure/minimal.pdf, gives it a formula for a label with qpdf, exports the measurements
through the scripted save picker and reads the file with Python's csv module. Opens a tool group from the list of all tools and goes back;
clears and applies the one mark of annots/redact.pdf from the redaction row; loads
tests/data/fonts/latin-a.ttf from the font box of a paragraph being retyped, which sets the
paragraph in it, loads it again without a second copy, sets an underline and a line spacing, and
finds it embedded once (pdffonts) and used (mutool's text). Adds a picture to a copy of structure/minimal.pdf and turns, flips and crops it from the
"Edit image" rows, reading each saved placement back with mutool. Drags the first thumbnail of
pages/page-labels-11.pdf below the third, undoes and redoes the move, saves and reads the page
order back with pdftotext; drops a file from outside (a real drag-and-drop on the X server) below
the first thumbnail of another copy and reads the order back the same way, then drops a picture
there and finds it one page of its size (pdfinfo, pdfimages). Previews the form of
tests/data/forms/push-buttons.pdf and takes its preparation up again. Opens encrypted/R6-user-view-owner-master.pdf with "view" and lifts its restrictions
with "master". Quits with two unsaved tabs: Save on the first, Cancel on the second. Screenshots are saved in the build folder as e2e_panels_*.png.
"""

import csv
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, wait_for_commit, settle, active, active_document, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, settled_page, labelled,
                            click_widget, choose_tool)  # noqa: E402
from commands3_e2e import write_png  # noqa: E402
from file_drop import drop_files  # noqa: E402

NESTED = os.path.join(CORPUS, "structure", "outlines-with-actions.pdf")
MINIMAL = os.path.join(CORPUS, "structure", "minimal.pdf")
REDACT = os.path.join(CORPUS, "annots", "redact.pdf")
FONT = os.path.join("tests", "data", "fonts", "latin-a.ttf")
PROTECTED = os.path.join(CORPUS, "encrypted", "R6-user-view-owner-master.pdf")
ELEVEN = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")


def point_on(rect, fx, fy):
    return [rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])]


def rows(driver, prefix):
    """The bookmark rows shown whose title starts with `prefix`, top to bottom."""
    found = driver.ok("ui.inspect", {"query": prefix, "role": "ListItem"})["widgets"]
    return sorted((w for w in found if w.get("label", "").startswith(prefix)),
                  key=lambda w: w["rect"][1])


def top_rows(driver):
    """The labels of the shown rows, top to bottom."""
    found = driver.ok("ui.inspect", {"role": "ListItem"})["widgets"]
    return [w["label"] for w in sorted(found, key=lambda w: w["rect"][1])]


def row_menu(driver, program, title, entry, shot=None):
    """Opens the row menu of the bookmark `title` with a secondary click and chooses `entry`."""
    r = rows(driver, title)[0]["rect"]
    driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2, "button": "right"})
    item = poll(f"the {entry} entry", lambda: [w for w in labelled(driver, entry)
                                                 if w.get("role") == "MenuItem"] or
                labelled(driver, entry))
    settle(driver)  # the popup settles where its size fits
    if shot:
        save_screenshot(driver, program, shot)
    click_widget(driver, item[0])
    poll("the menu closed", lambda: not labelled(driver, entry))


def rename_field(driver):
    return [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w.get("focused") or w.get("value") is not None]


def edit_bookmarks(driver, program, path):
    driver.ok("ui.open", {"path": path})
    poll("the file shown", lambda: active_document(driver.state(), "nested.pdf"))
    wait_for(driver, "its pages on screen", lambda a: a["pages_on_screen"])
    driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
    # The fixture's titles carry their destinations: "Salad 2 -> 15: /XYZ 66 756 3".
    poll("the top-level rows", lambda: rows(driver, "Salad 2"))

    # A click goes to the bookmark's destination, not only its page: /XYZ with zoom 3.
    click_widget(driver, rows(driver, "Salad 2")[0])
    wait_for(driver, "the bookmark's page at its zoom",
             lambda a: a["page"] == 16 and a["zoom_percent"] == 300)

    # The row menu offers the rename; the field takes the typing and Enter commits it.
    row_menu(driver, program, "Salad 2", "Rename", "e2e_panels_bookmark_menu.png")
    field = poll("the rename field", lambda: [w for w in rename_field(driver)
                                                if (w.get("value") or "").startswith("Salad 2")])
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": "Dessert"})
    poll("the typed title", lambda: [w for w in rename_field(driver) if w.get("value") == "Dessert"])
    save_screenshot(driver, program, "e2e_panels_bookmark_renaming.png")
    driver.ok("ui.key", {"key": "Enter"})
    poll("the renamed row", lambda: rows(driver, "Dessert") and not rows(driver, "Salad 2"))

    # Escape leaves a title as it was.
    row_menu(driver, program, "Dessert", "Rename")
    poll("the rename field", lambda: rename_field(driver))
    driver.ok("ui.type", {"text": " cake"})
    driver.ok("ui.key", {"key": "Escape"})
    poll("the field gone", lambda: not [w for w in rename_field(driver)
                                        if (w.get("value") or "").startswith("Dessert")])
    check(rows(driver, "Dessert")[0]["label"] == "Dessert", "Escape renamed the bookmark")

    # Up among its siblings: the last top-level bookmark becomes the first.
    row_menu(driver, program, "Dessert", "Move up")
    poll("the moved row", lambda: rows(driver, "Dessert")[0]["rect"][1] <
         rows(driver, "Potato 1")[0]["rect"][1])

    # A new bookmark comes with its title ready to be typed over; the menu deletes it.
    driver.ok("ui.command", {"id": "bookmark.add"})
    poll("the new bookmark's field", lambda: [w for w in rename_field(driver)
                                                if w.get("value") == "Untitled"])
    driver.ok("ui.key", {"key": "Enter"})
    poll("the new row", lambda: rows(driver, "Untitled"))
    save_screenshot(driver, program, "e2e_panels_bookmark_added.png")
    row_menu(driver, program, "Untitled", "Delete")
    poll("the row deleted", lambda: not rows(driver, "Untitled"))

    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    outline = subprocess.run(["mutool", "show", path, "outline"], capture_output=True,
                             text=True).stdout
    top = [line for line in outline.splitlines() if line[:1] in "+-|" and line[1:2] == "\t"]
    check(top and top[0].split('"')[1] == "Dessert",
          f"the moved bookmark is not first: {outline}")
    check("Salad 2" not in outline and "Untitled" not in outline,
          f"the old title or the deleted bookmark is in the file: {outline}")
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode in (0, 3),
          "qpdf finds the saved file damaged")

    # The search row shows the bookmarks whose titles match and those above them, all open.
    field = poll("the bookmark search", lambda: labelled(driver, "Search", "TextInput"))
    click_widget(driver, field[0])
    driver.ok("ui.type", {"text": "glarp"})
    poll("the match four levels down", lambda: rows(driver, "Glarpenspliel") and
         not rows(driver, "Dessert"))
    check(rows(driver, "Mern 1.1") and rows(driver, "Biherbadem") and
          not rows(driver, "Gawehwehweh") and not rows(driver, "Squash"),
          f"rows shown for the search: {top_rows(driver)}")
    save_screenshot(driver, program, "e2e_panels_bookmark_search.png")
    # The button at the end of the search row, not another "Clear" of the window.
    clear = poll("the clear button", lambda: [b for b in buttons(driver, "Clear")
                                              if abs(b["rect"][1] - field[0]["rect"][1]) < 20])
    click_widget(driver, clear[0])
    poll("every top-level row again", lambda: rows(driver, "Dessert") and rows(driver, "Potato 1"))
    check(not rows(driver, "Glarpenspliel"), "the search left a closed bookmark open")


def labelled_copy(source, target, label):
    """A copy of `source` whose measurement label is `label`: written by qpdf in its editable
    form, the label swapped, the offsets mended by fix-qdf."""
    plain = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", source, "-"],
                           check=True, capture_output=True).stdout
    escaped = label.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    swapped, count = re.subn(rb"/FXMeasureLabel (\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f]*>)",
                             b"/FXMeasureLabel (" + escaped.encode("latin-1") + b")", plain)
    check(count == 1, f"{count} measurement labels in the saved file")
    fixed = subprocess.run(["fix-qdf"], input=swapped, check=True, capture_output=True).stdout
    with open(target, "wb") as f:
        f.write(fixed)


def export_measurements(driver, program, path, target):
    """The page's drawing scale applied from the panel, a distance measured and saved, its label made a formula outside the window; the export
    writes one row for it, the formula guarded by an apostrophe inside its quotes."""
    driver.ok("ui.open", {"path": path})
    poll("the file to measure", lambda: active_document(driver.state(), "measured.pdf"))
    poll("the settled page", lambda: settled_page(driver))
    page = driver.state()["active"]["pages_on_screen"][0]["rect"]
    choose_tool(driver, "measure.distance", "measure-distance")
    # The page's drawing scale, as the panel filled it from the page (72 pt = 1 in), stored.
    apply = poll("the scale rows", lambda: buttons(driver, "Apply scale"))
    check(labelled(driver, "Drawing scale", "Label") and labelled(driver, "Snap to drawing"),
          "the measurement panel lacks its scale or snap rows")
    save_screenshot(driver, program, "e2e_panels_measure_scale.png")
    click_widget(driver, apply[0])
    poll("the scale stored", lambda: active_document(driver.state(), "measured.pdf")["dirty"])
    start = point_on(page, 0.15, 0.8)
    end = point_on(page, 0.75, 0.8)
    driver.ok("ui.click", {"x": start[0], "y": start[1]})
    wait_for(driver, "the first vertex", lambda a: len(a["canvas"]["measure_vertices"]) == 1)
    driver.ok("ui.click", {"x": end[0], "y": end[1]})
    wait_for(driver, "the measurement", lambda a: not a["canvas"]["measure_vertices"])
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved measurement", lambda: not [d for d in driver.state()["documents"]
                                               if d["name"] == "measured.pdf" and d["dirty"]])
    plain = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, "-"],
                           check=True, capture_output=True).stdout
    check(b"/VP" in plain and b"(Drawing scale)" in plain, "the page has no stored scale")
    label = '=SUM(A1) "total"'
    relabelled = os.path.join(os.path.dirname(path), "labelled.pdf")
    labelled_copy(path, relabelled, label)

    driver.ok("ui.open", {"path": relabelled})
    poll("the labelled file", lambda: active_document(driver.state(), "labelled.pdf"))
    driver.ok("ui.command", {"id": "measure.export"})
    poll("the export's message", lambda: driver.state().get("notice") == "Saved measurements.")
    save_screenshot(driver, program, "e2e_panels_measurements_saved.png")
    raw = open(target, "rb").read()
    check(b"\"'=SUM(A1) \"\"total\"\"\"" in raw, f"the guarded, quoted label: {raw!r}")
    with open(target, newline="", encoding="utf-8") as f:
        table = list(csv.reader(f))
    check(table[0] == ["Page", "Index", "Type", "Value", "Unit", "Label", "Author", "Scale"],
          f"header: {table[0]}")
    check(len(table) == 2 and table[1][:3] == ["1", "1", "distance"] and float(table[1][3]) > 0,
          f"rows: {table}")
    check(table[1][5] == "'" + label, f"label: {table[1][5]!r}")


def buttons(driver, label):
    return [w for w in labelled(driver, label) if w.get("role") == "Button"]


def tool_groups(driver, program):
    """From the list of all tools into a group's options and back."""
    # The measuring before left its group open.
    click_widget(driver, poll("the back button", lambda: buttons(driver, "Back to all tools"))[0])
    poll("the list of all tools", lambda: labelled(driver, "All tools", "Label"))
    save_screenshot(driver, program, "e2e_panels_all_tools.png")
    # Measuring is past the first 14 groups.
    click_widget(driver, poll("the View more link", lambda: buttons(driver, "View more"))[0])
    click_widget(driver, poll("the Measure row", lambda: buttons(driver, "Measure objects"))[0])
    poll("the group's options", lambda: labelled(driver, "Measure objects", "Label") and
         buttons(driver, "Back to all tools"))
    check(driver.state()["left_panel"] == "Tool(\"measure\")", f"left panel: {driver.state()['left_panel']}")
    click_widget(driver, buttons(driver, "Back to all tools")[0])
    poll("the list again", lambda: labelled(driver, "All tools", "Label"))
    # The edit group is announced for a milestone while its tools work now: the group says so
    # on hover and on its page, and its tools still run.
    edit_row = poll("the Edit row", lambda: buttons(driver, "Edit a PDF"))[0]
    r = edit_row["rect"]
    driver.ok("ui.move", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})
    settle(driver)
    save_screenshot(driver, program, "e2e_panels_planned_hover.png")
    check(edit_row.get("description", "").startswith("Planned for milestone M7"),
          f"the edit group's status: {edit_row.get('description')}")
    click_widget(driver, edit_row)
    poll("the edit tools", lambda: buttons(driver, "Edit text & images"))
    check(labelled(driver, "Coming in milestone M7. Items marked Ready work today."),
          "the edit group's page without its milestone notice")
    save_screenshot(driver, program, "e2e_panels_planned_group.png")


def redaction_row(driver, program, path):
    """The redaction group's row counts the document's marks and applies or clears them."""
    driver.ok("ui.open", {"path": path})
    poll("the marked file shown", lambda: active_document(driver.state(), "redact.pdf"))
    driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
    driver.ok("ui.command", {"id": "redact.mark"})
    poll("the redaction options", lambda: driver.state()["left_panel"] == "Tool(\"redact\")")
    poll("one mark", lambda: labelled(driver, "1 mark"))
    save_screenshot(driver, program, "e2e_panels_redaction_row.png")
    click_widget(driver, buttons(driver, "Clear all")[0])
    poll("no marks", lambda: not labelled(driver, "1 mark"))
    check(buttons(driver, "Redact all") and not buttons(driver, "Redact all")[0]["enabled"],
          "Redact all offered without marks")
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the mark back", lambda: labelled(driver, "1 mark"))
    click_widget(driver, buttons(driver, "Redact all")[0])
    poll("the apply prompt", lambda: driver.state().get("dialog") is not None)
    save_screenshot(driver, program, "e2e_panels_redaction_apply.png")
    driver.ok("ui.key", {"key": "Escape"})


def settled_button(driver, label):
    """The button once a popup holding it has stopped moving: the same place twice running."""
    first = buttons(driver, label)
    settle(driver)
    again = buttons(driver, label)
    return again if first and again and first[0]["rect"] == again[0]["rect"] else None


def open_font_box(driver):
    """Opens the paragraph's font box in the edit group's options; a click on a box already open
    (loading a font file leaves it open) would close it."""
    box = poll("the font box", lambda: [w for w in labelled(driver, "Font")
                                        if w.get("value") is not None or w.get("role") != "Label"])
    if box[0].get("toggled") != "true":
        click_widget(driver, box[0])


def paragraph_font(driver):
    """The font the paragraph's font box shows."""
    return next((w.get("value") or "" for w in labelled(driver, "Font")
                 if w.get("value") is not None), "")


def load_font(driver, program, path):
    """"Load font file…" in the paragraph's font box embeds the picked font on its page; the
    paragraph, set in it with an underline and a line spacing from the options, is one edit."""
    driver.ok("ui.open", {"path": path})
    poll("the font file's page", lambda: active_document(driver.state(), "fonts.pdf"))
    poll("the settled page", lambda: settled_page(driver))
    page = driver.state()["active"]["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    poll("the selection hint", lambda: labelled(
        driver, "Shift-click to select several objects. Drag empty space to select an area."))
    at = point_on(page, 100 / 612, 66 / 792)  # "Potato"
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
    poll("the paragraph's options", lambda: labelled(driver, "Character spacing") and
         labelled(driver, "Horizontal scale"))
    save_screenshot(driver, program, "e2e_panels_content_options.png")
    open_font_box(driver)
    button = poll("the font button where it settled", lambda: settled_button(driver, "Load font file…"))
    save_screenshot(driver, program, "e2e_panels_font_box.png")
    check(not [d for d in driver.state()["documents"] if d["name"] == "fonts.pdf" and d["dirty"]],
          "the file changed before a font was picked")
    click_widget(driver, button[0])
    poll("the font loaded", lambda: [d for d in driver.state()["documents"]
                                     if d["name"] == "fonts.pdf" and d["dirty"]])
    check(driver.state()["active"]["canvas"]["open_paragraph"], "the paragraph closed")
    # The loaded font becomes the paragraph's font at once.
    poll("the paragraph set in the loaded font", lambda: paragraph_font(driver).startswith("DejaVu"))
    save_screenshot(driver, program, "e2e_panels_font_loaded.png")
    # Loading the same file again finds it on the page and embeds nothing more.
    open_font_box(driver)
    again = poll("the font button again", lambda: settled_button(driver, "Load font file…"))
    click_widget(driver, again[0])
    # Nothing changes to wait for; the picture step after this one takes the picker's next
    # answer, so a font pick left unanswered would fail there.
    time.sleep(1.0)
    check(paragraph_font(driver).startswith("DejaVu"), "the second load changed the paragraph's font")
    box = [w for w in labelled(driver, "Font") if w.get("value") is not None]
    if box and box[0].get("toggled") == "true":
        click_widget(driver, box[0])
    poll("the box closed", lambda: not buttons(driver, "Load font file…"))
    click_widget(driver, poll("the underline button", lambda: buttons(driver, "Underline"))[0])
    spacing = poll("the line spacing box", lambda: labelled(driver, "Line spacing"))
    click_widget(driver, spacing[0])
    settle(driver)
    save_screenshot(driver, program, "e2e_panels_line_spacing.png")
    click_widget(driver, poll("the 1.50 entry", lambda: labelled(driver, "1.50×"))[0])
    poll("the spacing shown", lambda: any(w.get("value") == "1.50×"
                                          for w in labelled(driver, "Line spacing")))
    check(driver.state()["active"]["canvas"]["open_paragraph"], "the options closed the paragraph")
    save_screenshot(driver, program, "e2e_panels_paragraph_options.png")
    # The test font draws only "A": the paragraph is retyped in letters it has.
    settle(driver)
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": "AAA"})
    driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
    wait_for_commit(driver, "the paragraph committed")
    poll("the edit applied", lambda: (driver.state().get("notice") or "").find("failed") < 0 and
         not active(driver)["canvas"]["open_paragraph"])
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not [d for d in driver.state()["documents"]
                                            if d["name"] == "fonts.pdf" and d["dirty"]])
    fonts = subprocess.run(["pdffonts", path], capture_output=True, text=True).stdout
    embedded = [line for line in fonts.splitlines() if "DejaVu" in line]
    check(len(embedded) == 1 and " yes " in embedded[0],
          f"the font is not embedded once: {fonts}")
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails on the saved file")
    # MuPDF reads the paragraph's word in the loaded face.
    text = subprocess.run(["mutool", "draw", "-F", "stext", "-o", "-", path, "1"],
                          capture_output=True, text=True).stdout
    first = text.find('c="A"')
    face = text.rfind('<font name="', 0, first)
    check(first >= 0 and "DejaVu" in text[face:face + 60],
          f"the paragraph is not set in the loaded font: {text[face:face + 60]!r}")
    words = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
    check("AAA" in words and "Potato" not in words, f"the retyped paragraph: {words!r}")


def page_rows(driver):
    """The Pages page's thumbnail rows by page number, as shown."""
    found = driver.ok("ui.inspect", {"query": "Page "})["widgets"]
    return {int(w["label"][5:]): w for w in found
            if re.fullmatch(r"Page \d+", w.get("label", "")) and w.get("role") != "Label"}


def page_texts(path, count):
    return [subprocess.run(["pdftotext", "-f", str(i), "-l", str(i), path, "-"],
                           capture_output=True, text=True).stdout.strip() for i in range(1, count + 1)]


def labels_dirty(driver):
    return active_document(driver.state(), "labels.pdf")["dirty"]


def drag_thumbnail(driver, program, path):
    """Dragging the first thumbnail below the third moves that page there as one undoable
    step; the saved file has the new order."""
    driver.ok("ui.open", {"path": path})
    poll("the labelled file shown", lambda: active_document(driver.state(), "labels.pdf"))
    driver.ok("ui.set", {"key": "panel", "value": "pages"})
    shown = poll("the thumbnails", lambda: (lambda r: r if {1, 2, 3} <= r.keys() else None)(
        page_rows(driver)))
    first, third = shown[1]["rect"], shown[3]["rect"]
    start = [(first[0] + first[2]) / 2, (first[1] + first[3]) / 2]
    # Below the third row's middle: the drop goes after it.
    end = [start[0], third[1] + 0.75 * (third[3] - third[1])]
    driver.ok("ui.drag", {"from": start, "to": end, "steps": 12})
    poll("the move", lambda: labels_dirty(driver))
    # The page shown follows its thumbnail.
    poll("the moved page current", lambda: active(driver)["page"] == 3)
    save_screenshot(driver, program, "e2e_panels_thumbnail_moved.png")
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the move undone", lambda: not labels_dirty(driver))
    driver.ok("ui.command", {"id": "edit.redo"})
    poll("the move again", lambda: labels_dirty(driver))
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved file", lambda: not labels_dirty(driver))
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails on the reordered file")
    texts = page_texts(path, 4)
    check(texts == ["Original page 2", "Original page 3", "Original page 1", "Original page 4"],
          f"saved page order: {texts}")


def image_transform(path):
    """The first picture's placement on page 1 as mutool traces it: a, b, c, d."""
    out = subprocess.run(["mutool", "trace", path, "1"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "<fill_image" in line:
            return [float(v) for v in line.split('transform="')[1].split('"')[0].split()[:4]]
    return None


def saved_transform(driver, path):
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved picture", lambda: not active_document(driver.state(), "picture.pdf")["dirty"])
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails on the saved picture")
    transform = image_transform(path)
    check(transform is not None, "mutool finds no picture")
    return transform


def undo_to_clean(driver):
    """Undoes the last change and saves, so that the next change starts from the added picture."""
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the change undone", lambda: active_document(driver.state(), "picture.pdf")["dirty"])
    driver.ok("ui.command", {"id": "file.save"})
    poll("saved again", lambda: not active_document(driver.state(), "picture.pdf")["dirty"])


def picture_rows(driver, program, path):
    """The "Edit image" rows of the content-editing options turn, flip and crop an added
    picture, each as one change that the saved file shows."""
    driver.ok("ui.open", {"path": path})
    poll("the picture's page", lambda: active_document(driver.state(), "picture.pdf"))
    poll("the settled page", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "edit.image"})
    wait_for(driver, "the added picture selected", lambda a: a["canvas"]["selected_item"] == 0)
    # The rows open with the panels' section heading, upper-cased.
    poll("the picture rows", lambda: labelled(driver, "EDIT IMAGE", "Label"))
    save_screenshot(driver, program, "e2e_panels_picture_rows.png")
    plain = saved_transform(driver, path)
    check(plain[1] == 0 and plain[2] == 0, f"the added picture is turned: {plain}")

    click_widget(driver, poll("the turn button", lambda: buttons(driver, "Rotate clockwise"))[0])
    poll("the turn", lambda: active_document(driver.state(), "picture.pdf")["dirty"])
    turned = saved_transform(driver, path)
    check(turned[0] == 0 and turned[3] == 0 and turned[1] != 0 and turned[2] != 0,
          f"the picture is not a quarter turn: {plain} -> {turned}")
    undo_to_clean(driver)

    click_widget(driver, poll("the flip button", lambda: buttons(driver, "Flip horizontal"))[0])
    poll("the flip", lambda: active_document(driver.state(), "picture.pdf")["dirty"])
    flipped = saved_transform(driver, path)
    check(flipped[0] == -plain[0] and flipped[3] == plain[3],
          f"the picture is not mirrored left to right: {plain} -> {flipped}")
    undo_to_clean(driver)

    # Dragging the left crop field trims the picture's left side: one change when let go.
    field = poll("the left crop field", lambda: [w for w in labelled(driver, "L")
                                                 if w.get("role") != "Label"])[0]["rect"]
    start = [(field[0] + field[2]) / 2, (field[1] + field[3]) / 2]
    driver.ok("ui.drag", {"from": start, "to": [start[0] + 60, start[1]], "steps": 12})
    poll("the crop", lambda: active_document(driver.state(), "picture.pdf")["dirty"])
    check(driver.state()["active"]["canvas"]["selected_item"] == 0, "the crop lost the picture")
    save_screenshot(driver, program, "e2e_panels_picture_cropped.png")
    cropped = saved_transform(driver, path)
    check(abs(cropped[0]) > 1.1 * abs(plain[0]) and cropped[3] == plain[3],
          f"the picture is not trimmed at its left: {plain} -> {cropped}")
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the crop undone in one step", lambda: undo_step(driver) == "Add image")
    driver.ok("ui.command", {"id": "file.save"})
    poll("saved as added", lambda: not active_document(driver.state(), "picture.pdf")["dirty"])


def document_pages(driver, name):
    return active_document(driver.state(), name)["pages"]


def drop_on_thumbnails(driver, program, display, path, dropped, picture):
    """A file dropped from outside on the Pages panel's thumbnails goes in as pages where the
    pointer let go, as one undoable step; a dropped picture becomes one page of its size."""
    driver.ok("ui.open", {"path": path})
    poll("the file shown", lambda: active_document(driver.state(), "onto.pdf"))
    driver.ok("ui.set", {"key": "panel", "value": "pages"})
    poll("the thumbnails", lambda: (lambda r: r if {1, 2} <= r.keys() else None)(
        page_rows(driver)))
    # The list eases to the page shown when the panel opens; the drop waits until it rests.
    settle(driver, 0.5)
    first = page_rows(driver)[1]["rect"]
    # Below the first thumbnail's middle: the dropped page goes in after page 1.
    at = [(first[0] + first[2]) / 2, first[1] + 0.75 * (first[3] - first[1])]
    driver.ok("ui.move", {"x": at[0], "y": at[1]})
    drop_files(display, [dropped], at[0], at[1])
    poll("the inserted page", lambda: document_pages(driver, "onto.pdf") == 12)
    poll("the thumbnails drawn again", lambda: settled_page(driver))
    settle(driver, 0.5)
    save_screenshot(driver, program, "e2e_panels_dropped_page.png")
    check(len([d for d in driver.state()["documents"] if d["name"] == "dropped.pdf"]) == 0,
          "the dropped file opened as a document of its own")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved file", lambda: not active_document(driver.state(), "onto.pdf")["dirty"])
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails on the file with the dropped page")
    texts = page_texts(path, 3)
    check(texts[0] == "Original page 1" and "Potato" in texts[1] and texts[2] == "Original page 2",
          f"saved page order: {texts}")
    # The list eases back to the page shown after the save; the drop waits until it rests.
    settle(driver, 0.5)
    first = page_rows(driver)[1]["rect"]
    at = [(first[0] + first[2]) / 2, first[1] + 0.75 * (first[3] - first[1])]
    drop_files(display, [picture], at[0], at[1])
    poll("the picture's page", lambda: document_pages(driver, "onto.pdf") == 13)
    poll("the thumbnails drawn again", lambda: settled_page(driver))
    settle(driver, 0.5)
    save_screenshot(driver, program, "e2e_panels_dropped_picture.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved picture page", lambda: not active_document(driver.state(), "onto.pdf")["dirty"])
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails on the file with the picture page")
    sizes = subprocess.run(["pdfinfo", "-f", "2", "-l", "2", path], capture_output=True,
                           text=True).stdout
    check("Page    2 size:  80 x 40 pts" in sizes, f"the picture page's size: {sizes}")
    images = subprocess.run(["pdfimages", "-f", "2", "-l", "2", "-list", path],
                            capture_output=True, text=True).stdout.splitlines()[2:]
    check(len(images) == 1 and images[0].split()[3:5] == ["80", "40"],
          f"the picture on page 2: {images}")
    # Let go on the page area beside the panel, the file goes in too, after the delay.
    view = driver.state()["active"]["viewport"]
    centre = [(view[0] + view[2]) / 2, (view[1] + view[3]) / 2]
    driver.ok("ui.move", {"x": centre[0], "y": centre[1]})
    drop_files(display, [dropped], centre[0], centre[1])
    poll("the page dropped on the page area", lambda: document_pages(driver, "onto.pdf") == 14)
    check(len([d for d in driver.state()["documents"] if d["name"] == "dropped.pdf"]) == 0,
          "a file dropped on the page area opened as a document of its own")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved page", lambda: not active_document(driver.state(), "onto.pdf")["dirty"])
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails on the file with the page dropped on the page area")


def form_preview(driver, program, path):
    """The form group's Preview shows the form as it is filled in, its fields no longer framed
    for editing, and Edit fields takes the preparation up again."""
    driver.ok("ui.open", {"path": path})
    poll("the form shown", lambda: active_document(driver.state(), "push-buttons.pdf"))
    poll("the settled page", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "form.prepare"})
    wait_for(driver, "the form prepared", lambda a: a["canvas"]["form_preparing"])
    poll("the settled fields", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_panels_form_fields.png")
    click_widget(driver, poll("the Preview button", lambda: buttons(driver, "Preview"))[0])
    wait_for(driver, "the preview", lambda a: not a["canvas"]["form_preparing"])
    poll("the Edit fields button", lambda: buttons(driver, "Edit fields"))
    settle(driver)
    save_screenshot(driver, program, "e2e_panels_form_preview.png")
    click_widget(driver, buttons(driver, "Edit fields")[0])
    wait_for(driver, "the form prepared again", lambda a: a["canvas"]["form_preparing"])
    # The form group stays shown with the highlight tool in hand: the fields stay framed for
    # editing and the tool still marks the page's text ("Order form" at the top).
    driver.ok("ui.command", {"id": "comment.highlight"})
    poll("the highlight tool", lambda: driver.state().get("quick_tool") == "highlight")
    page = wait_for(driver, "the form still edited",
                    lambda a: a["canvas"]["form_preparing"])["pages_on_screen"][0]["rect"]
    at = lambda x, y: [page[0] + x / 612 * (page[2] - page[0]),  # noqa: E731
                       page[1] + y / 792 * (page[3] - page[1])]
    driver.ok("ui.drag", {"from": at(70, 47), "to": at(162, 48)})
    poll("the highlight over the title",
         lambda: [c for c in driver.ok("ui.comments") or [] if c["subtype"] == "Highlight"])
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the highlight undone",
         lambda: not [c for c in driver.ok("ui.comments") or [] if c["subtype"] == "Highlight"])


def shown_labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def type_into_prompt(driver, text):
    driver.ok("ui.type", {"text": text})
    driver.ok("ui.key", {"key": "Enter"})


def password_prompts(driver, program, path):
    """An AES-256 file: the user password opens it with its restrictions, the owner password
    given to the permissions prompt lifts them."""
    driver.ok("ui.open", {"path": path})
    poll("the password prompt", lambda: "Password required" in shown_labels(driver))
    type_into_prompt(driver, "master-not")
    poll("the note", lambda: "Incorrect password. Try again." in shown_labels(driver))
    type_into_prompt(driver, "view")
    poll("the protected file", lambda: active_document(driver.state(), "protected.pdf"))
    poll("the restrictions known", lambda: driver.call("ui.command",
                                                       {"id": "protect.unlock"})[0] != "error")
    poll("the permissions prompt", lambda: "Permissions password" in shown_labels(driver))
    save_screenshot(driver, program, "e2e_panels_permissions_prompt.png")
    type_into_prompt(driver, "master")
    poll("the prompt gone", lambda: "Permissions password" not in shown_labels(driver))
    # With nothing left to lift the command is offered no more.
    poll("nothing left to lift", lambda: driver.call("ui.command",
                                                     {"id": "protect.unlock"})[0] == "error")


def quit_with_two_unsaved(driver, program, app, first, second):
    """Quitting asks about each unsaved tab: Save writes the first, Cancel on the second keeps
    the program open with the second still unsaved."""
    for path in (first, second):
        driver.ok("ui.open", {"path": path})
        poll("the tab shown", lambda: active_document(driver.state(), os.path.basename(path)))
        driver.ok("ui.command", {"id": "bookmark.add"})
        poll("the unsaved bookmark", lambda: active_document(driver.state(),
                                                             os.path.basename(path))["dirty"])
    driver.ok("ui.key", {"key": "Escape"})  # leave the new bookmark's title as it is
    check(driver.ok("ui.quit")["needs_confirmation"], "quitting with unsaved tabs asked nothing")
    poll("the first prompt", lambda: driver.state()["close_prompt"])
    save_screenshot(driver, program, "e2e_panels_quit_prompt.png")
    driver.ok("ui.click", {"label": "Save"})
    poll("one tab saved", lambda: len([d for d in driver.state()["documents"] if d["dirty"]]) == 1)
    poll("the second prompt", lambda: driver.state()["close_prompt"])
    driver.ok("ui.click", {"label": "Cancel"})
    poll("the prompt gone", lambda: not driver.state()["close_prompt"])
    settle(driver, 0.5)
    check(app.poll() is None, "Cancel on the second prompt ended the program")
    unsaved = [d["name"] for d in driver.state()["documents"] if d["dirty"]]
    check(len(unsaved) == 1, f"unsaved after Cancel: {unsaved}")
    saved = first if unsaved[0] == os.path.basename(second) else second
    outline = subprocess.run(["mutool", "show", saved, "outline"], capture_output=True,
                             text=True).stdout
    check("Untitled" in outline, f"the saved tab's new bookmark is not in its file: {outline}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    nested = os.path.join(work, "nested.pdf")
    shutil.copyfile(NESTED, nested)
    os.chmod(nested, 0o644)
    target = os.path.join(work, "measured.csv")
    measured = os.path.join(work, "measured.pdf")
    shutil.copyfile(MINIMAL, measured)
    os.chmod(measured, 0o644)
    fonts = os.path.join(work, "fonts.pdf")
    shutil.copyfile(MINIMAL, fonts)
    os.chmod(fonts, 0o644)
    labels = os.path.join(work, "labels.pdf")
    shutil.copyfile(ELEVEN, labels)
    os.chmod(labels, 0o644)
    protected = os.path.join(work, "protected.pdf")
    shutil.copyfile(PROTECTED, protected)
    picture = os.path.join(work, "picture.pdf")
    shutil.copyfile(MINIMAL, picture)
    os.chmod(picture, 0o644)
    logo = os.path.join(work, "logo.png")
    write_png(logo, 80, 40, (30, 90, 200))
    onto = os.path.join(work, "onto.pdf")
    shutil.copyfile(ELEVEN, onto)
    os.chmod(onto, 0o644)
    dropped = os.path.join(work, "dropped.pdf")
    shutil.copyfile(MINIMAL, dropped)
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(target + "\n" + os.path.abspath(FONT) + "\n" + os.path.abspath(FONT) + "\n" +
                logo + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app,
                                                                                       driver):
        edit_bookmarks(driver, program, nested)
        export_measurements(driver, program, measured, target)
        tool_groups(driver, program)
        redaction_row(driver, program, REDACT)
        load_font(driver, program, fonts)
        picture_rows(driver, program, picture)
        drag_thumbnail(driver, program, labels)
        drop_on_thumbnails(driver, program, display, onto, dropped, logo)
        form_preview(driver, program, os.path.abspath(FORM))
        password_prompts(driver, program, protected)
        quit_with_two_unsaved(driver, program, app, fonts, measured)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("panels", ("Xvfb", "mutool", "qpdf"), True, run))
