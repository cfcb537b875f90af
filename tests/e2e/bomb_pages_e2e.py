#!/usr/bin/env python3
"""A plain page behind pages that inflate to gigabytes is drawn at once, under Xvfb.

Run by CTest from the repository root: bomb_pages_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. The file (made here, a few hundred kilobytes) has nine pages whose one content
stream inflates to 10 GiB of spaces, then a plain page 10. The window opens on page 1, the page
field takes us to page 10, and page 10's picture must be on screen within a few seconds while
the bomb pages hold their workers. The screenshot is saved in the build folder as
e2e_bomb_pages.png.
"""

import os
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, poll, run_on_xvfb, running_program, save_screenshot,
                            write_pdf)  # noqa: E402

BOMB_PAGES = 9
BOMB_GIB = 10
PLAIN_WITHIN_S = 5.0


class Bits:
    """Deflate's bit order: fields least significant bit first, Huffman codes most first."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.used = 0

    def put(self, value, count, huffman):
        for i in range(count):
            bit = (value >> (count - 1 - i)) & 1 if huffman else (value >> i) & 1
            self.acc |= bit << self.used
            self.used += 1
            if self.used == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.used = 0


def space_bomb(spaces):
    """A zlib stream of one fixed-Huffman block of longest back references (13 bits per 258
    spaces), deflated once more. Eight references fill 13 bytes and leave the writer as it was,
    so the block is those 13 bytes repeated."""
    bits = Bits()
    bits.put(1, 1, False)          # the final block
    bits.put(1, 2, False)          # fixed Huffman codes
    bits.put(0x30 + 0x20, 8, True)  # one literal space

    def eight_references():
        for _ in range(8):
            bits.put(0xC5, 8, True)  # length 258
            bits.put(0, 5, True)     # distance 1

    eight_references()
    start = len(bits.out)
    eight_references()
    period = bytes(bits.out[start:])
    bits.out += period * (spaces // (258 * 8) - 2)
    bits.put(0, 7, True)           # end of block
    if bits.used:
        bits.out.append(bits.acc)
    return zlib.compress(b"\x78\x01" + bytes(bits.out), 9)


def write_bombs(path):
    pages = BOMB_PAGES + 1
    bomb, plain, font = 3 + pages, 4 + pages, 5 + pages
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
                   b" ".join(b"%d 0 R" % (3 + p) for p in range(pages)), pages)]
    for p in range(pages):
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents %d 0 R "
                       b"/Resources << /Font << /F1 %d 0 R >> >> >>" % (
                           bomb if p < BOMB_PAGES else plain, font))
    data = space_bomb(BOMB_GIB << 30)
    objects.append(b"<< /Length %d /Filter [/FlateDecode /FlateDecode] >>\nstream\n" % len(data)
                   + data + b"\nendstream")
    text = b"BT /F1 24 Tf 20 100 Td (plain) Tj ET"
    objects.append(b"<< /Length %d >>\nstream\n" % len(text) + text + b"\nendstream")
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    write_pdf(path, objects)


def page_ten_drawn(driver):
    """Whether page 10 is the current page and its picture is ready."""
    shown = driver.state()["active"]
    return (shown and shown["page"] == BOMB_PAGES + 1
            and shown["page_state"].startswith("Ready"))


def run(program, temp, display):
    path = os.path.join(temp, "bombs.pdf")
    write_bombs(path)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the first page's place", lambda: (driver.state()["active"] or {}).get(
            "pages_on_screen"))
        # The bomb pages in view have taken their workers by now.
        time.sleep(1.0)
        driver.ok("ui.command", {"id": "view.focus_page_input"})
        driver.ok("ui.type", {"text": str(BOMB_PAGES + 1)})
        asked = time.monotonic()
        driver.ok("ui.key", {"key": "Enter"})
        while not page_ten_drawn(driver) and time.monotonic() - asked < 60:
            time.sleep(0.1)
        took = time.monotonic() - asked
        save_screenshot(driver, program, "e2e_bomb_pages.png")
        print(f"page 10 drawn {took:.2f} s after it was asked for")
        check(took < PLAIN_WITHIN_S, f"page 10 drawn {took:.1f} s after it was asked for")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("bomb_pages", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
