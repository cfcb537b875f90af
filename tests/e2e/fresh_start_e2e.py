#!/usr/bin/env python3
"""A first start with no stored settings, end to end.

Run by CTest from the repository root: fresh_start_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf, xprop, xwininfo or the shared corpus is missing. The window carries the program's own icon
(read back from the X server as _NET_WM_ICON: 256 x 256, transparent corners, the blue square,
the white page). A rectangle drawn before any colour menu was opened is saved in the rectangle
tool's default look, red at width 2, signed with the login name (LOGNAME, as USER and USERNAME
are unset); qpdf --check passes and qpdf --json reads the annotation back. The screenshot is
saved in the build folder as e2e_fresh_start_rectangle.png.
"""

import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, TEXT_PAGE, active, answer_unsaved_prompts, check, choose_tool,
                            comments, poll, run_on_xvfb, running_program, save_screenshot,
                            settled_page, wait_for)  # noqa: E402

LOGIN = "lena"
ICON_SIZE = 256


def program_window(display):
    """The id of the program's top-level window, found by its class."""
    tree = subprocess.run(["xwininfo", "-display", display, "-root", "-tree"], check=True,
                          capture_output=True, text=True).stdout
    for line in tree.splitlines():
        if '("folionix" "org.quib.folionix")' in line:
            return line.split()[0]
    return None


def window_icon(display, window):
    """The window's _NET_WM_ICON as numbers: width, height, then one ARGB value per pixel."""
    # Read whole (xprop cuts long values short) and as plain numbers, not as a drawing.
    out = subprocess.run(["xprop", "-display", display, "-len", "1000000", "-id", window, "-f",
                          "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                         check=True, capture_output=True, text=True).stdout
    return [int(n) for n in re.findall(r"\d+", out.partition("=")[2])]


def check_icon(display):
    window = poll("the program's window", lambda: program_window(display))
    icon = window_icon(display, window)
    check(icon[:2] == [ICON_SIZE, ICON_SIZE] and len(icon) == 2 + ICON_SIZE * ICON_SIZE,
          f"the window icon: {icon[:2]} and {len(icon) - 2} pixels")

    def argb(x, y):
        return icon[2 + y * ICON_SIZE + x]
    check(argb(0, 0) >> 24 == 0, f"the icon's corner: {argb(0, 0):#010x}")
    check(argb(40, 128) == 0xFF1B63E0, f"the icon's square: {argb(40, 128):#010x}")
    check(argb(128, 128) == 0xFFFFFFFF, f"the icon's page: {argb(128, 128):#010x}")


def saved_squares(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for value in json.loads(out)["qpdf"][1].values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and body.get("/Subtype") == "/Square":
            found.append(body)
    return found


def point_on(rect, fx, fy):
    return [rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])]


def check_saved_square(path):
    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    squares = saved_squares(path)
    check(len(squares) == 1, f"saved rectangles: {squares}")
    square = squares[0]
    colour = square.get("/C", [])
    check(len(colour) == 3 and all(abs(a - b) < 1e-3 for a, b in zip(colour, (0.89, 0.13, 0.13))),
          f"the rectangle's colour: {colour}")
    width = square.get("/BS", {}).get("/W")
    check(width == 2, f"the rectangle's width: {width} ({square.get('/BS')})")
    check(square.get("/T") == "u:" + LOGIN, f"the rectangle's author: {square.get('/T')}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "page.pdf")
    shutil.copyfile(TEXT_PAGE, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display, LOGNAME=LOGIN) as (app, driver):
        check_icon(display)
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "comment.square", "square")
        driver.ok("ui.drag", {"from": point_on(page, 0.2, 0.3), "to": point_on(page, 0.6, 0.45)})
        wait_for(driver, "the rectangle",
                 lambda a: any(c["subtype"] == "Square" for c in comments(driver)))
        poll("the redrawn page", lambda: settled_page(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_fresh_start_rectangle.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved file", lambda: not driver.state()["documents"][0]["dirty"])
        check_saved_square(path)
        quit_reply = driver.ok("ui.quit")
        if quit_reply.get("quitting") is False:
            answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("fresh_start", ("Xvfb", "qpdf", "xprop", "xwininfo"), True, run)


if __name__ == "__main__":
    sys.exit(main())
