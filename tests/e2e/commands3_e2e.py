#!/usr/bin/env python3
"""Picture, attachment, camera and size-reduction commands run for real, under a private X server.

Run by CTest from the repository root: commands3_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or qpdf is missing. Opens a photographed page (a PNG becomes a PDF), adds a picked picture with
"Add image…", replaces it from the right-hand panel and takes both back, attaches a picked file
as a comment, picks the camera tool and asks for a reduced copy; ui.state is read after each
step and screenshots are saved in the build folder as e2e_commands3_*.png.
"""

import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, answer_unsaved_prompts, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402


def write_png(path, width, height, colour):
    """A plain RGB picture, written without any imaging library."""
    row = b"\x00" + bytes(colour) * width
    raw = row * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def command(driver, ident):
    return driver.ok("ui.command", {"id": ident})


def status(driver):
    return driver.state().get("notice") or ""


def active(driver):
    for entry in driver.state()["documents"]:
        if entry.get("active"):
            return entry
    return None


def qpdf_count(path, text):
    out = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, "-"],
                         check=True, capture_output=True).stdout
    return out.count(text)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    photo = os.path.join(work, "photo.png")
    write_png(photo, 300, 400, (205, 200, 190))
    logo = os.path.join(work, "logo.png")
    write_png(logo, 40, 20, (30, 90, 200))
    stamp = os.path.join(work, "stamp.png")
    write_png(stamp, 30, 30, (200, 40, 40))
    notes = os.path.join(work, "notes.txt")
    with open(notes, "w") as f:
        f.write("attached notes\n")
    saved = os.path.join(work, "saved.pdf")
    reduced = os.path.join(work, "reduced.pdf")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write("\n".join([logo, stamp, logo, saved, notes, reduced]) + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": photo})
        poll("the photographed page", lambda: (active(driver) or {}).get("pages") == 1)

        # Add image…: the picked picture becomes a picture item, and the editing tools take over.
        command(driver, "edit.image")
        poll("the added picture", lambda: driver.state()["quick_tool"] == "edit-text")
        check(active(driver)["dirty"], "adding a picture changes the document")
        poll("the new picture selected",
             lambda: driver.state()["active"]["canvas"]["selected_item"] == 0)
        save_screenshot(driver, program, "e2e_commands3_image_added.png")
        # The edit group's options offer the selected picture item's replacement.
        driver.ok("ui.set", {"key": "tool", "value": "edit"})
        poll("the replace button", lambda: driver.call("ui.click", {"label": "Replace image"})[0]
             == "result")
        # The picked replacement arrives a frame or more after the click; an undo before it lands
        # would change the document under the picker and the replacement would be refused.
        poll("the replacement", lambda: undo_step(driver) == "Replace image")
        command(driver, "edit.undo")
        poll("the replacement taken back", lambda: status(driver) == "Undid Replace image")
        command(driver, "edit.undo")
        poll("the picture taken back", lambda: status(driver) == "Undid Add image")

        # Added again and saved; then a picked file attached as a comment in its tool's style.
        command(driver, "edit.image")
        poll("the picture added again", lambda: active(driver)["dirty"] and
             driver.state()["quick_tool"] == "edit-text")
        command(driver, "file.save_as")
        poll("the saved file", lambda: os.path.exists(saved) and not active(driver)["dirty"])
        command(driver, "comment.attach")
        poll("the attach tool", lambda: driver.state().get("quick_tool") == "attach")
        shown = poll("the settled page", lambda: settled_page(driver))["rect"]
        driver.ok("ui.click", {"x": (shown[0] + shown[2]) / 2, "y": (shown[1] + shown[3]) / 2})
        poll("the attachment comment", lambda: active(driver)["dirty"])
        save_screenshot(driver, program, "e2e_commands3_attached.png")
        command(driver, "file.save")
        poll("the file saved again", lambda: not active(driver)["dirty"])
        check(qpdf_count(saved, b"/Subtype /FileAttachment") == 1, "the attachment is saved")
        check(qpdf_count(saved, b"/Subtype /Image") >= 2, "the added picture is saved")

        # The camera tool: its frame and bar over the photographed page.
        command(driver, "ocr.enhance_camera")
        poll("the camera tool", lambda: driver.state()["quick_tool"] == "enhance-camera")
        save_screenshot(driver, program, "e2e_commands3_camera.png")
        # The page was saved just before: the enhancement is its only change.
        poll("the camera bar", lambda: driver.call("ui.click", {"label": "Enhance page"})[0]
             == "result")
        poll("the enhanced page", lambda: active(driver)["dirty"] or
             status(driver).startswith("Enhance camera image failed"))
        check(active(driver)["dirty"], "enhancement: " + status(driver))
        save_screenshot(driver, program, "e2e_commands3_enhanced.png")

        # A reduced copy is offered only when it came out smaller.
        command(driver, "optimize.reduce")
        poll("the reduction", lambda: os.path.exists(reduced) or
             status(driver).startswith("This file is already as small"))
        if os.path.exists(reduced):
            poll("the saved message", lambda: status(driver).startswith("Saved " + reduced + ": "))
        save_screenshot(driver, program, "e2e_commands3_reduced.png")

        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("commands3", ("Xvfb", "qpdf"), False, run)


if __name__ == "__main__":
    sys.exit(main())
