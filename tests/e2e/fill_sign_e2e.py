#!/usr/bin/env python3
"""The Fill & Sign signature and initials from the window, through the automation socket.

Run by CTest from the repository root: fill_sign_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf, mutool or the shared corpus is missing. With no saved mark the signature tool opens the
editor: a typed name is applied and placed with a click, then initials are drawn on the pad,
applied and placed; the signature is changed to one scanned from a photo (the scripted picker
gives a generated PNG) and placed too. The saved file passes qpdf --check, holds a typed
signature (filled outlines), drawn initials (ink) and the scanned picture, and mutool draws all
three dark where they were placed. The saved
signature is removed from the Fill & Sign menu, after which the tool asks for a new one.
Screenshots of the editor's Type, Draw and Scan tabs (before and after the photo), the signed page and the menu's saved marks.
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (comments, answer_unsaved_prompts, check, choose_tool, click_widget,
                            CORPUS, Failure, labelled, page_to_screen, poll, read_ppm, run_on_xvfb,
                            running_program, save_screenshot, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "structure", "minimal.pdf")
SIGNATURE_AT = (100.0, 600.0)
INITIALS_AT = (100.0, 450.0)
PHOTO_AT = (100.0, 300.0)


def write_photo(path):
    """A white sheet with a dark scribble across its middle, as a PNG of plain RGB; the table
    shows along its left edge, which the proposed frame leaves out."""
    width, height = 600, 300
    rows = []
    for y in range(height):
        row = bytearray(b"\xf4" * (width * 3))
        row[0:24 * 3] = b"\x30\x28\x20" * 24
        for x in range(150, 450):
            if abs(y - 150 - 20 * ((x // 25) % 2 * 2 - 1) * ((x % 25) / 25)) < 4:
                row[x * 3:x * 3 + 3] = b"\x20\x20\x30"
        rows.append(b"\x00" + bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows))))
        f.write(chunk(b"IEND", b""))


def widget(driver, text, role=None):
    return poll(f"the widget {text!r}", lambda: (labelled(driver, text, role) or [None])[0])


def click(driver, text, role=None):
    # The tool palette stays drawn, out of use, under a dialog: its "Draw" is not the editor's.
    click_widget(driver, poll(f"the usable widget {text!r}", lambda: next(
        (w for w in labelled(driver, text, role) if w.get("enabled", True)), None)))


def dialog(driver):
    return driver.state().get("dialog")


def comment_count(driver):
    return len(comments(driver))


def place(driver, at, what):
    before = comment_count(driver)
    page = poll("the settled page", lambda: settled_page(driver))["rect"]
    x, y = page_to_screen(page, *at)
    driver.ok("ui.click", {"x": x, "y": y})
    poll(f"the placed {what}", lambda: comment_count(driver) > before or None)


def dark_near(image, at, size):
    """Whether the rendered page (72 dpi, top-down) has dark pixels right of the point."""
    width, height, rows = image
    x0, y0 = int(at[0]), int(size[1] - at[1])
    for y in range(max(y0 - 12, 0), min(y0 + 12, height)):
        for x in range(x0, min(x0 + 150, width)):
            if sum(rows[y][x * 3:x * 3 + 3]) < 200:
                return True
    return False


def run(program, temp, display):
    document = os.path.join(temp, "minimal.pdf")
    shutil.copyfile(DOCUMENT, document)
    os.chmod(document, 0o644)
    photo = os.path.join(temp, "photo.png")
    write_photo(photo)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(photo + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        try:
            fill_and_sign(program, driver, document, temp)
        except Failure:
            save_screenshot(driver, program, "e2e_fill_sign_failed.png")
            raise
        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def empty_scan_tab(driver, program):
    """The Scan tab before a photo is chosen: its photo area waits with nothing to crop."""
    widget(driver, "Photo")
    check(not labelled(driver, "Rotate clockwise"), "turning buttons without a photo")
    save_screenshot(driver, program, "e2e_fill_sign_scan_empty.png")


def fill_and_sign(program, driver, document, temp):
    driver.ok("ui.open", {"path": document})
    poll("the settled page", lambda: settled_page(driver))

    # No signature yet: the tool opens the editor on the author's name, typed.
    driver.ok("ui.command", {"id": "sign.fill.signature"})
    poll("the editor", lambda: dialog(driver) == "Signature" or None)
    widget(driver, "Create signature")
    # Focused by the socket and typed over, so no click has to land first.
    field = widget(driver, "Type your signature.", "TextInput")
    check(field.get("value") == "Guest", f"the editor opened on {field.get('value')!r}")
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": "Guest Lee"})
    poll("the typed name", lambda: widget(driver, "Type your signature.", "TextInput")
         .get("value") == "Guest Lee" or None)
    save_screenshot(driver, program, "e2e_fill_sign_type.png")
    click(driver, "Apply", "Button")
    poll("the closed editor", lambda: dialog(driver) is None or None)
    poll("the signature tool", lambda: driver.state().get("quick_tool") == "fill-signature" or None)
    place(driver, SIGNATURE_AT, "signature")

    # Initials drawn on the pad: Apply waits for a stroke.
    driver.ok("ui.command", {"id": "sign.fill.initials"})
    poll("the initials editor", lambda: dialog(driver) == "Signature" or None)
    widget(driver, "Create initials")
    click(driver, "Draw")
    pad = widget(driver, "Signature pad")["rect"]
    driver.ok("ui.drag", {"from": [pad[0] + 60, pad[3] - 50], "to": [pad[0] + 200, pad[1] + 40]})
    driver.ok("ui.drag", {"from": [pad[0] + 90, pad[3] - 40], "to": [pad[0] + 150, pad[3] - 45]})
    save_screenshot(driver, program, "e2e_fill_sign_draw.png")
    click(driver, "Apply", "Button")
    poll("the closed initials editor", lambda: dialog(driver) is None or None)
    poll("the initials tool", lambda: driver.state().get("quick_tool") == "fill-initials" or None)
    place(driver, INITIALS_AT, "initials")

    # The signature changed to one cut out of a photo of paper: Apply waits for the scan.
    driver.ok("ui.command", {"id": "sign.fill.signature.change"})
    poll("the editor on the saved signature", lambda: dialog(driver) == "Signature" or None)
    widget(driver, "Change signature")
    click(driver, "Scan")
    empty_scan_tab(driver, program)
    click(driver, "Choose photo\u2026", "Button")
    # The final scan runs on its own thread: slower on a loaded machine.
    poll("the scanned signature", lambda: widget(driver, "Apply", "Button").get("enabled") or None,
         limit=90)
    save_screenshot(driver, program, "e2e_fill_sign_scan.png")
    click(driver, "Apply", "Button")
    poll("the closed photo editor", lambda: dialog(driver) is None or None)
    place(driver, PHOTO_AT, "scanned signature")
    poll("the signed page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_fill_sign_placed.png")

    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"] or None)
    checked = subprocess.run(["qpdf", "--check", document], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
    shown = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", document, "-"],
                           capture_output=True).stdout
    check(b"/FXTypedSignature" in shown, "no typed signature in the saved file")
    check(b"/InkList" in shown, "no drawn initials in the saved file")
    check(b"/FXPicture" in shown, "no scanned signature in the saved file")
    rendered = os.path.join(temp, "page.ppm")
    subprocess.run(["mutool", "draw", "-q", "-r", "72", "-o", rendered, document, "1"], check=True,
                   capture_output=True)
    image = read_ppm(rendered)
    size = (image[0], image[1])
    check(dark_near(image, SIGNATURE_AT, size), "mutool draws no signature where it was placed")
    check(dark_near(image, INITIALS_AT, size), "mutool draws no initials where they were placed")
    check(dark_near(image, PHOTO_AT, size), "mutool draws no scanned signature where it was placed")

    # The saved signature removed from the Fill & Sign menu: the tool asks for a new one.
    click(driver, "Fill & Sign", "Button")
    widget(driver, "Use initials", "Button")
    save_screenshot(driver, program, "e2e_fill_sign_menu.png")
    click(driver, "Remove saved signature")
    poll("the closed menu", lambda: not labelled(driver, "Remove saved signature") or None)
    driver.ok("ui.command", {"id": "sign.fill.signature"})
    poll("the editor for a new signature", lambda: dialog(driver) == "Signature" or None)
    widget(driver, "Create signature")
    click(driver, "Cancel", "Button")
    poll("the closed editor", lambda: dialog(driver) is None or None)


def main():
    return run_on_xvfb("fill_sign", ("Xvfb", "qpdf", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
