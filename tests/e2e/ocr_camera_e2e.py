#!/usr/bin/env python3
""""Enhance camera image" on a photographed sheet, under a private X server.

Run by CTest from the repository root: ocr_camera_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or qpdf is missing. Writes a one-page document whose picture is a photo of a sheet lying turned
a little on a dark table, chooses the camera tool and checks that its frame starts on the sheet's
corners, then enhances the page and checks the undo name and the saved page's one picture.
Screenshots of the proposed frame and of the result are saved in the build folder as
e2e_ocr_camera_*.png.
"""

import json
import os
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, settle, active, active_document, choose_tool, check, click_widget, labelled,
                            poll, run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)  # noqa: E402

WIDTH, HEIGHT = 600, 480  # pixels of the photo, one a point
SHEET = [(110, 70), (490, 95), (470, 420), (90, 395)]  # top-left, then clockwise


def inside(x, y):
    """Whether a point lies in the sheet (a convex quadrilateral, clockwise on screen)."""
    for i in range(4):
        (ax, ay), (bx, by) = SHEET[i], SHEET[(i + 1) % 4]
        if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            return False
    return True


def photo_document(path):
    """A page holding only the photo: the table darker to one side, the sheet with lines of
    marks."""
    rows = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if inside(x + 0.5, y + 0.5):
                v = 232 - (x + y) // 40
                if 130 < x < 450 and 120 < y < 380 and (y - 120 - x // 16) % 28 < 6 and x % 23 < 16:
                    v = 60
            else:
                v = 40 + 50 * (x + y) // (WIDTH + HEIGHT)
            rows += bytes((v, v, int(v * 0.95)))
    content = b"q %d 0 0 %d 0 0 cm /Im Do Q\n" % (WIDTH, HEIGHT)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R "
        b"/Resources << /XObject << /Im 5 0 R >> >> >>" % (WIDTH, HEIGHT),
        stream(b"", content),
        stream(b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
               b"/BitsPerComponent 8 /Filter /FlateDecode" % (WIDTH, HEIGHT),
               zlib.compress(bytes(rows))),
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


def proposed_frame(driver, program):
    choose_tool(driver, "ocr.enhance_camera", "enhance-camera")
    check(driver.state().get("notice") ==
          "Drag the corners onto the document's edges, then choose Enhance page.",
          f"the tool's hint: {driver.state().get('notice')}")
    corners = poll("the camera frame", lambda: active(driver)["canvas"].get("camera_corners"))
    # Within 1 % of the sheet's side of the corners the photo was made with.
    for (x, y), (want_x, want_y) in zip(corners, SHEET):
        check(abs(x - want_x) <= 4 and abs(y - want_y) <= 4,
              f"proposed corner {x:.1f}, {y:.1f} for {want_x}, {want_y}")
    poll("the Enhance page button",
         lambda: [w for w in labelled(driver, "Enhance page") if w.get("enabled", True)])
    settle(driver)
    save_screenshot(driver, program, "e2e_ocr_camera_frame.png")


def enhance(driver, program, path):
    click_widget(driver, labelled(driver, "Enhance page")[0])
    poll("the enhancement in the history",
         lambda: undo_step(driver) == "Enhance camera image")
    poll("the enhanced page settled", lambda: settled_page(driver))
    settle(driver)
    save_screenshot(driver, program, "e2e_ocr_camera_result.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document",
         lambda: not (active_document(driver.state(), "photo.pdf") or {"dirty": True})["dirty"])
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check: {checked.stdout[-400:]}")
    pages = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=pages", path], check=True,
                                      capture_output=True, text=True).stdout)["pages"]
    images = pages[0]["images"]
    check(len(images) == 1, f"pictures on the enhanced page: {images}")
    # As wide as the sheet's longer top or bottom side, as high as its longer left or right side.
    check(abs(images[0]["width"] - 380) <= 6 and abs(images[0]["height"] - 325) <= 6,
          f"straightened size {images[0]['width']} x {images[0]['height']}")


def run(program, temp, display):
    path = os.path.join(temp, "photo.pdf")
    photo_document(path)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the pages on screen", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        proposed_frame(driver, program)
        enhance(driver, program, path)
        # Escape leaves the clean-up tool: the photo's frame goes with it.
        driver.ok("ui.key", {"key": "Escape"})
        poll("the clean-up tool left", lambda: not active(driver)["canvas"].get("camera_frame"))


def main():
    return run_on_xvfb("ocr_camera", ("Xvfb", "qpdf"), False, run)


if __name__ == "__main__":
    sys.exit(main())
