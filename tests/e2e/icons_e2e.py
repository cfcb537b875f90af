#!/usr/bin/env python3
"""The icon set on screen and the Add Symbol window, driven through the automation socket under
a private X server.

Run by CTest from the repository root: icons_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or the
shared corpus is missing. Opens a document, opens the Add Symbol window, saves it at 100 % and
150 % interface scale (e2e_icons_100.png, e2e_icons_150.png: its grid is a sample of icon
buttons) and a search for "arrow" (e2e_dialog_add_symbol.png), checks the tiles' pixels are
tinted and centred, then picks a symbol and finds the document changed.
"""

import base64
import os
import shutil
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "pages", "inherit-mediabox.pdf")


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 4000})["widgets"]


def tiles(driver):
    """The grid's buttons (labelled with an icon name) inside the Add Symbol window."""
    found, inside, depth = [], False, 0
    for w in widgets(driver):
        if w["role"] == "Window":
            inside, depth = w.get("label") == "Add Symbol", w["depth"]
            continue
        if inside and w["depth"] > depth and w["role"] == "Button":
            found.append(w)
    return found


def decode_png(data):
    """RGBA or RGB rows of a non-interlaced 8-bit PNG, as the screenshot writes it."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    at, idat, width, height, kind = 8, b"", 0, 0, 6
    while at < len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if tag == b"IHDR":
            width, height, _, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if kind == 6 else 3
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], None
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x] if previous is not None else 0
            corner = previous[x - channels] if previous is not None and x >= channels else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + left) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + up) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_tile_ink(driver, tile):
    """The tile's icon: dark pixels on the light window, their middle near the tile's middle."""
    rect = tile["rect"]
    shot = driver.ok("ui.screenshot", {"region": rect})
    width, height, channels, rows = decode_png(base64.b64decode(shot["png_base64"]))
    ink = [(x, y) for y in range(height) for x in range(width)
           if sum(rows[y][x * channels:x * channels + 3]) < 3 * 160]
    check(len(ink) > 20, f"tile {tile.get('label')}: {len(ink)} dark pixels")
    mid_x = sum(x for x, _ in ink) / len(ink)
    mid_y = sum(y for _, y in ink) / len(ink)
    check(abs(mid_x - width / 2) < width * 0.15 and abs(mid_y - height / 2) < height * 0.15,
          f"tile {tile.get('label')}: ink centred at {mid_x:.1f},{mid_y:.1f} of {width}x{height}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    document = os.path.join(work, "three.pdf")
    shutil.copyfile(DOCUMENT, document)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)

        sides = {}
        for percent in (100, 150):
            driver.ok("ui.set", {"key": "ui-scale", "value": f"{percent}%"})
            driver.ok("ui.command", {"id": "edit.symbol"})
            # The grid scrolls: the tiles in view are the table's first ones.
            poll("the symbol grid", lambda: len(tiles(driver)) >= 20)
            shown = tiles(driver)
            check(shown[0].get("label") == "accessibility", f"first tile: {shown[0]}")
            sides[percent] = shown[0]["rect"][2] - shown[0]["rect"][0]
            for tile in shown[:3]:
                check_tile_ink(driver, tile)
            save_screenshot(driver, program, f"e2e_icons_{percent}.png")
            pick_and_undo(driver, "accessibility")
        check(sides[150] > sides[100] * 1.3, f"tile sides at 100 % and 150 %: {sides}")

        driver.ok("ui.set", {"key": "ui-scale", "value": "100%"})
        driver.ok("ui.command", {"id": "edit.symbol"})
        poll("the symbol grid", lambda: len(tiles(driver)) >= 20)
        search = [w for w in widgets(driver) if w["role"] == "TextInput" and w.get("label") == "Ara:"]
        check(len(search) == 1, "the search field")
        driver.ok("ui.focus", {"id": search[0]["id"]})
        driver.ok("ui.type", {"text": "ARROW"})
        poll("three arrows", lambda: sorted(t.get("label") for t in tiles(driver)) ==
             ["arrow-left-right", "arrow-up-down", "arrow-up-right"])
        save_screenshot(driver, program, "e2e_dialog_add_symbol.png")
        driver.ok("ui.click", {"label": "arrow-up-right"})
        poll("the window to close", lambda: not tiles(driver))
        poll("the symbol on the page", lambda: driver.state()["documents"][0]["dirty"])


def pick_and_undo(driver, name):
    """A pick closes the window and places the symbol; undoing it leaves the document as it was."""
    driver.ok("ui.click", {"label": name})
    poll("the window to close", lambda: not tiles(driver))
    poll("the symbol on the page", lambda: driver.state()["documents"][0]["dirty"])
    driver.ok("ui.command", {"id": "edit.undo"})


if __name__ == "__main__":
    sys.exit(run_on_xvfb("icons", ["Xvfb"], True, run))
