#!/usr/bin/env python3
"""A placed signature stamp dragged on the page canvas, under a private X server.

Run by CTest from the repository root: canvas4_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
qpdf is missing. Writes a one-page document holding a signature stamp, selects the stamp with the
select tool (its picture and a page background are prepared for the drag preview), holds it
halfway through a drag, drops it, saves and reads the stamp's rectangle back with qpdf. Then
retypes the page's line in place (the page under the editor is drawn without it) and, in a narrow
window, checks that the camera clean-up panel keeps clear of the tool palette. On a page slow to
draw (each of its images held back for a while), a dropped stamp, a retyped line and a moved text
box keep their new look until the page is drawn again. Screenshots are saved in the build folder
as e2e_canvas4_*.png.
"""

import base64
import json
import os
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, build_folder, check, choose_tool, decode_png_rgba, poll,
                            run_on_xvfb, running_program, save_screenshot,
                            settled_page)  # noqa: E402

STAMP = [100, 600, 300, 700]
PAGE = (612, 792)
# How long each page image takes at least on the slow page: several frames, even from a program
# built with the sanitizers on a loaded machine.
PAGE_WAIT_MS = 2000


def stamp_document(path, extra=b""):
    """A page with a line of text and a signature stamp whose picture is a blue stroke on
    transparency; `extra` is drawn last."""
    width, height = 40, 20
    rgb = bytearray()
    alpha = bytearray()
    for y in range(height):
        for x in range(width):
            ink = abs(y - height / 2 - 6 * ((x / width) - 0.5)) < 3
            rgb += bytes((20, 40, 160))
            alpha.append(255 if ink else 0)
    # The line of text lies on a tinted band, so a paragraph edited in place shows whether the
    # page under the editor is the page without the text or a plain fill.
    content = b"1 0.9 0.6 rg 60 705 480 50 re f 0 g\n" \
              b"BT /H 24 Tf 72 720 Td (Signature drag preview) Tj ET\n" \
              b"0.8 0.8 0.8 rg 72 560 468 2 re f\n" + extra
    appearance = b"q 200 0 0 100 0 0 cm /Im Do Q\n"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
        b"/Annots [8 0 R] >>",
        stream(b"", content),
        stream(b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
               b"/BitsPerComponent 8 /SMask 6 0 R /Filter /FlateDecode" % (width, height),
               zlib.compress(bytes(rgb))),
        stream(b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
               b"/BitsPerComponent 8 /Filter /FlateDecode" % (width, height),
               zlib.compress(bytes(alpha))),
        stream(b"/Type /XObject /Subtype /Form /BBox [0 0 200 100] "
               b"/Resources << /XObject << /Im 5 0 R >> >>", appearance),
        b"<< /Type /Annot /Subtype /Stamp /Rect [100 600 300 700] /F 4 /Name /FXCustomSignature "
        b"/FXPicture 5 0 R /FXPictureImage true /T (Signer) /AP << /N 7 0 R >> /P 3 0 R >>",
    ]
    out = bytearray(b"%PDF-1.7\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Root 1 0 R /Size %d >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def stream(entries, data):
    return b"<< " + entries + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def stamp_rect(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    for value in json.loads(out)["qpdf"][1].values():
        entry = value.get("value") if isinstance(value, dict) else None
        if isinstance(entry, dict) and entry.get("/Subtype") == "/Stamp":
            return entry.get("/Rect")
    return None


def on_screen(page, x, y):
    """A point of the page (user space, y up) on the screen."""
    return [page[0] + x / PAGE[0] * (page[2] - page[0]),
            page[1] + (PAGE[1] - y) / PAGE[1] * (page[3] - page[1])]


def preview(driver):
    return ((active(driver) or {}).get("canvas") or {}).get("signature_preview") or {}


def drag_stamp(driver, program, work):
    document = os.path.join(work, "stamp.pdf")
    stamp_document(document)
    driver.ok("ui.open", {"path": document})
    poll("the page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    scale = (page[2] - page[0]) / PAGE[0]
    centre = on_screen(page, (STAMP[0] + STAMP[2]) / 2, (STAMP[1] + STAMP[3]) / 2)
    driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
    poll("the preview's picture and background",
         lambda: preview(driver).get("image") and preview(driver).get("background"))
    save_screenshot(driver, program, "e2e_canvas4_selected.png")

    # Held halfway: the page is painted from the preview's background with the picture moved.
    half = [centre[0] + 60, centre[1] + 40]
    driver.ok("ui.drag", {"from": centre, "to": half, "steps": 6, "release": False})
    poll("the drag in progress", lambda: preview(driver).get("dragging"))
    check(not driver.state()["documents"][0]["dirty"], "nothing changes while the stamp is held")
    save_screenshot(driver, program, "e2e_canvas4_dragging.png")
    to = [centre[0] + 120, centre[1] + 80]
    driver.ok("ui.drag", {"from": half, "to": to, "steps": 6})
    poll("the moved stamp", lambda: driver.state()["documents"][0]["dirty"])
    check(active(driver)["canvas"]["last_edit"] == "Move comment",
          f"the queued edit: {active(driver)['canvas']['last_edit']}")
    poll("the redrawn page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_canvas4_placed.png")

    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    rect = stamp_rect(document)
    check(rect is not None, "the saved document keeps its stamp")
    want = [STAMP[0] + 120 / scale, STAMP[1] - 80 / scale, STAMP[2] + 120 / scale,
            STAMP[3] - 80 / scale]
    check(all(abs(a - b) < 1.5 for a, b in zip(rect, want)), f"stamp rectangle {rect}, want {want}")


def slow_lines():
    """Dashed curves over the lower page: the page takes a while to be drawn again."""
    out = bytearray(b"0.95 0.95 0.95 RG 0.3 w [0.5 0.5] 0 d\n")
    for i in range(2000):
        y = 20 + i % 500
        out += b"20 %d m 200 %d 400 %d 590 %d c S\n" % (y, y + 30, y - 30, y)
    return bytes(out)


def ink(png, rect, blue=True):
    """How many pixels of the stamp's blue stroke (or, without `blue`, of black text) lie inside
    the screen rectangle `rect`."""
    width, height, rows = decode_png_rgba(png)
    count = 0
    for y in range(max(0, int(rect[1])), min(height, int(rect[3]))):
        row = rows[y]
        for x in range(max(0, int(rect[0])), min(width, int(rect[2]))):
            r, g, b = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            count += (r < 90 and g < 110 and b > 120) if blue else (r < 80 and g < 80 and b < 80)
    return count


def stamp_ink(png, rect):
    return ink(png, rect)


def until_drawn_anew(driver, program, name, look):
    """Calls `look` on the window's picture every frame from now until the page is drawn again.
    Among them must be frames drawn while the page's new image was still to come (the view's
    requests outstanding both before and after the frame was taken); the first is saved as
    `name`. The frames are taken back to back and looked at afterwards: counting one picture's
    pixels takes longer than a quick page's drawing, which would otherwise come and go unseen."""
    frames = []
    waiting = []
    pending = driver.state()["active"]["raster_memory"]["pending_requests"]
    for _ in range(400):
        png = base64.b64decode(driver.ok("ui.screenshot")["png_base64"])
        state = driver.state()
        after = state["active"]["raster_memory"]["pending_requests"]
        frames.append(png)
        if pending and after:
            waiting.append(png)
        if after == 0 and state["documents"][0]["dirty"] and waiting:
            break
        pending = after
    for png in frames:
        look(png)
    check(waiting, "no frame was caught before the page's new image")
    with open(os.path.join(build_folder(program), name), "wb") as f:
        f.write(waiting[0])
    poll("the redrawn page", lambda: settled_page(driver))


def drop_on_slow_page(driver, program, work):
    """A stamp dropped on a page that takes a while to draw: from the drop until the page's new
    image, the stamp shows where it was dropped and never again where it was picked up."""
    document = os.path.join(work, "slow.pdf")
    stamp_document(document, slow_lines())
    driver.ok("ui.open", {"path": document})
    poll("the page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    old = on_screen(page, STAMP[0], STAMP[3]) + on_screen(page, STAMP[2], STAMP[1])
    centre = [(old[0] + old[2]) / 2, (old[1] + old[3]) / 2]
    shift = (old[2] - old[0]) * 1.2
    new = [old[0] + shift, old[1], old[2] + shift, old[3]]
    driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
    poll("the preview's picture and background",
         lambda: preview(driver).get("image") and preview(driver).get("background"))
    driver.ok("ui.drag", {"from": centre, "to": [centre[0] + shift, centre[1]], "steps": 6})

    def moved(png):
        check(stamp_ink(png, old) < 20, "the stamp shows again where it was picked up")
        check(stamp_ink(png, new) > 50, "the stamp is missing where it was dropped")
    until_drawn_anew(driver, program, "e2e_canvas4_dropped_waiting.png", moved)
    moved(save_screenshot(driver, program, "e2e_canvas4_dropped_drawn.png"))

    # The line retyped and committed: its new words stay on screen until the page shows them.
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    choose_tool(driver, "edit.edit_text", "edit-text")
    at = on_screen(page, 150, 728)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the open paragraph", lambda: active(driver)["canvas"]["open_paragraph"])
    driver.ok("ui.key", {"key": "End"})
    driver.ok("ui.type", {"text": " again"})
    added = on_screen(page, 335, 736) + on_screen(page, 380, 714)
    away = on_screen(page, 300, 300)
    driver.ok("ui.click", {"x": away[0], "y": away[1]})
    poll("the committed paragraph", lambda: not active(driver)["canvas"]["open_paragraph"])
    until_drawn_anew(driver, program, "e2e_canvas4_retyped_waiting.png",
                     lambda png: check(ink(png, added, False) > 30,
                                       "the typed words vanish before the page shows them"))
    check(ink(save_screenshot(driver, program, "e2e_canvas4_retyped_drawn.png"), added, False) > 30,
          "the page drawn with the retyped line")

    # An added text box moved: its words are where it was dropped until the page shows them.
    choose_tool(driver, "edit.text", "add-text")
    at = on_screen(page, 380, 480)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the open text box", lambda: active(driver)["canvas"]["text_box_open"])
    driver.ok("ui.type", {"text": "Moved words"})
    away = on_screen(page, 480, 200)
    driver.ok("ui.click", {"x": away[0], "y": away[1]})
    poll("the added text box", lambda: active(driver)["canvas"]["last_edit"] == "Add text")
    poll("the redrawn page", lambda: settled_page(driver))
    driver.ok("ui.key", {"key": "Escape"})
    grip = on_screen(page, 400, 472)
    held = [grip[0] - 150, grip[1] + 60]
    box = on_screen(page, 375, 490) + on_screen(page, 480, 465)
    box_moved = [box[0] - 150, box[1] + 60, box[2] - 150, box[3] + 60]
    driver.ok("ui.drag", {"from": grip, "to": held, "steps": 6, "release": False})
    poll("the page without the box", lambda: editor_backgrounds(driver).get("move"))
    driver.ok("ui.drag", {"from": held, "to": held, "steps": 1})

    def box_moved_look(png):
        check(ink(png, box, False) < 10, "the box's words show again where it was picked up")
        check(ink(png, box_moved, False) > 40, "the box's words are missing where it was dropped")
    until_drawn_anew(driver, program, "e2e_canvas4_box_dropped_waiting.png", box_moved_look)
    box_moved_look(save_screenshot(driver, program, "e2e_canvas4_box_dropped_drawn.png"))

    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    text = subprocess.run(["pdftotext", document, "-"], check=True, capture_output=True,
                          text=True).stdout
    check("Signature drag preview again" in text and "Moved words" in text,
          f"the saved text: {text!r}")
    checked = subprocess.run(["qpdf", "--check", document], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout}{checked.stderr}")


def editor_backgrounds(driver):
    return ((active(driver) or {}).get("canvas") or {}).get("editor_backgrounds") or {}



def edit_paragraph(driver, program):
    """The line retyped in place: the page under the editor is drawn without the line, band and
    all, and leaving with Escape and "Discard" changes nothing."""
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    at = on_screen(page, 150, 728)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the open paragraph", lambda: active(driver)["canvas"]["open_paragraph"])
    poll("the page without the paragraph", lambda: editor_backgrounds(driver).get("text"))
    driver.ok("ui.type", {"text": " again"})
    save_screenshot(driver, program, "e2e_canvas4_paragraph.png")
    driver.ok("ui.key", {"key": "Escape"})
    # Escape over typed words asks first; "Discard" leaves without a change.
    poll("the discard question", lambda: driver.ok("ui.inspect", {"query": "Discard"})["widgets"])
    driver.ok("ui.click", {"label": "Discard"})
    poll("the closed paragraph", lambda: not active(driver)["canvas"]["open_paragraph"])
    poll("the background dropped", lambda: not editor_backgrounds(driver).get("text"))
    check(not driver.state()["documents"][0]["dirty"], "Escape leaves the paragraph unchanged")


def move_text_box(driver, program):
    """An added text box held mid-drag: the page under it is drawn without the box (band and rule
    stay) and the box's own picture follows the pointer; the drop is one "Edit content" change."""
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.text", "add-text")
    at = on_screen(page, 380, 480)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the open text box", lambda: active(driver)["canvas"]["text_box_open"])
    driver.ok("ui.type", {"text": "Moved words"})
    away = on_screen(page, 480, 200)
    driver.ok("ui.click", {"x": away[0], "y": away[1]})
    poll("the added text box", lambda: active(driver)["canvas"]["last_edit"] == "Add text")
    poll("the redrawn page", lambda: settled_page(driver))
    driver.ok("ui.key", {"key": "Escape"})
    grip = on_screen(page, 400, 472)
    held = [grip[0] - 150, grip[1] + 60]
    driver.ok("ui.drag", {"from": grip, "to": held, "steps": 6, "release": False})
    poll("the page without the box", lambda: editor_backgrounds(driver).get("move"))
    save_screenshot(driver, program, "e2e_canvas4_box_moving.png")
    driver.ok("ui.drag", {"from": held, "to": held, "steps": 1})
    poll("the moved box", lambda: active(driver)["canvas"]["last_edit"] == "Edit content")
    poll("the background dropped", lambda: not editor_backgrounds(driver).get("move"))


def widget_rect(driver, label):
    found = driver.ok("ui.inspect", {"query": label})["widgets"]
    rects = [w["rect"] for w in found if w.get("label") == label and w.get("rect")]
    return rects[0] if rects else None


def narrow_camera_panel(driver, program):
    """In a narrow window the clean-up panel keeps clear of the tool palette and of the Inspector
    docked right of the view: beside the palette when it fits there, else below it."""
    driver.ok("ui.resize", {"width": 760, "height": 640})
    choose_tool(driver, "ocr.enhance_camera", "enhance-camera")
    poll("the clean-up panel", lambda: widget_rect(driver, "Enhance page"))
    poll("the tool palette", lambda: widget_rect(driver, "Select (V)"))
    poll("the Inspector", lambda: widget_rect(driver, "Inspector"))

    def clear():
        buttons = [widget_rect(driver, label) for label in ("Enhance page", "Cancel")]
        palette = widget_rect(driver, "Select (V)")
        inspector_left = widget_rect(driver, "Inspector")[0]
        beside = all(b[0] > palette[2] for b in buttons)
        below = all(b[1] > palette[3] for b in buttons)
        return (beside or below) and all(b[2] < inspector_left for b in buttons)

    # The panel's place follows its own width, known from the frame before: a few frames on.
    poll("the panel clear of the palette and the Inspector", clear)
    save_screenshot(driver, program, "e2e_canvas4_narrow_camera.png")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    with running_program(program, temp, display) as (app, driver):
        drag_stamp(driver, program, work)
        edit_paragraph(driver, program)
        move_text_box(driver, program)
        narrow_camera_panel(driver, program)
    # Every page image of this run arrives no sooner than PAGE_WAIT_MS after it was asked for, so
    # that the frames drawn while it is made are there to be seen in any build, the sanitizers'
    # included, and on a busy machine.
    with running_program(program, temp, display,
                         FOLIONIX_TEST_PAGE_WAIT_MS=str(PAGE_WAIT_MS)) as (app, driver):
        drop_on_slow_page(driver, program, work)


def main():
    return run_on_xvfb("canvas4", ("Xvfb", "qpdf", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
