#!/usr/bin/env python3
"""A plain page behind pages that inflate to gigabytes is drawn at once, under Xvfb.

Run by CTest from the repository root: bomb_pages_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. The file (made here, a few hundred kilobytes) has nine pages whose one content
stream inflates to 10 GiB of spaces, then a plain page 10. Two runs:
- the window opens on page 1, the page field takes us to page 10, and page 10's picture must be
  on screen within a few seconds while the bomb pages hold their workers;
- with the Pages panel and the find bar open, the user stays on page 1 until it is reported
  skipped (interpreted ahead while the document opened, it must be reported once its time is
  up, not after a second round of interpreting), then steps through pages 2-9 in the page field
  before page 10, which again must be drawn within a few seconds.
- a user's file of nine bomb pages and a plain page 10 (from the shared corpus, when it is
  there): page 10 is asked for in the page field as soon as the tab appears, and must be drawn
  within a few seconds.
The screenshot is saved in the build folder as e2e_bomb_pages.png.
"""

import os
import shutil
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, write_pdf)

BOMB_PAGES = 9
BOMB_GIB = 10
PLAIN_WITHIN_S = 5.0
# The page time limit is 20 s of processor time. Page 1, interpreted ahead while the document
# opened, is reported about when page 2 (on screen too, interpreted by its own job) is.
# Interpreted a second time, it comes a whole limit later: as long again as page 2 took, since a
# busy machine stretches every limit alike. Half of that is the bound.
TIME_LIMIT_S = 20.0


def first_after_second_at_most(second_reported_s):
    return 0.5 * max(TIME_LIMIT_S, second_reported_s)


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


def go_to_page(driver, number):
    """Types the page number into the page field; returns when Enter was pressed."""
    driver.ok("ui.command", {"id": "view.focus_page_input"})
    driver.ok("ui.type", {"text": str(number)})
    asked = time.monotonic()
    driver.ok("ui.key", {"key": "Enter"})
    return asked


def check_page_ten_soon(driver, program, asked):
    while not page_ten_drawn(driver) and time.monotonic() - asked < 60:
        time.sleep(0.1)
    took = time.monotonic() - asked
    save_screenshot(driver, program, "e2e_bomb_pages.png")
    print(f"page 10 drawn {took:.2f} s after it was asked for")
    check(took < PLAIN_WITHIN_S, f"page 10 drawn {took:.1f} s after it was asked for")


def open_bombs(driver, path):
    driver.ok("ui.open", {"path": path})
    poll("the first page's place", lambda: (driver.state()["active"] or {}).get(
        "pages_on_screen"))
    return time.monotonic()


def open_pages_panel(driver):
    rail = poll("the Page thumbnails button", lambda: [
        w for w in driver.ok("ui.inspect", {"query": "Page thumbnails", "role": "button"})[
            "widgets"] if w.get("label") == "Page thumbnails"])
    x0, y0, x1, y1 = rail[0]["rect"]
    driver.ok("ui.click", {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2})
    poll("the Pages panel", lambda: driver.state().get("right_panel") == "Pages")


def open_find(driver):
    driver.ok("ui.command", {"id": "edit.find"})
    poll("the find bar", lambda: driver.state()["active"]["find_open"])
    driver.ok("ui.type", {"text": "plain"})
    driver.ok("ui.key", {"key": "Enter"})


def reported_pages(driver):
    return {e["page"] for e in driver.state()["active"]["page_errors"]}


def page_ten_behind_shown_bomb(program, temp, display, path):
    with running_program(program, temp, display) as (app, driver):
        open_bombs(driver, path)
        # The bomb pages in view have taken their workers by now.
        time.sleep(1.0)
        check_page_ten_soon(driver, program, go_to_page(driver, BOMB_PAGES + 1))
        driver.ok("ui.quit")


def page_ten_after_stepping_through(program, temp, display, path):
    with running_program(program, temp, display) as (app, driver):
        opened = open_bombs(driver, path)
        open_pages_panel(driver)
        open_find(driver)
        reported = {}
        while len(reported) < 2 and time.monotonic() - opened < 120:
            for page in reported_pages(driver) & {1, 2}:
                reported.setdefault(page, time.monotonic() - opened)
            time.sleep(0.1)
        check(len(reported) == 2, f"pages reported skipped: {reported}")
        print(f"pages 1 and 2 reported skipped {reported[1]:.2f} s and {reported[2]:.2f} s "
              "after the document opened")
        check(reported[1] - reported[2] <= first_after_second_at_most(reported[2]),
              f"page 1 reported {reported[1] - reported[2]:.1f} s after page 2")
        for page in range(2, BOMB_PAGES + 1):
            go_to_page(driver, page)
            time.sleep(0.5)
        check_page_ten_soon(driver, program, go_to_page(driver, BOMB_PAGES + 1))
        driver.ok("ui.quit")


# Handed over by a user as it is: nine pages that take any interpreter far past its time limit,
# then a plain page 10. Kept under another extension so that no tool takes it for a PDF to read.
USERS_BOMBS = os.path.join(CORPUS, "from-users", "bomb10.pdf-bomb")


def page_ten_of_users_file(program, temp, display):
    path = os.path.join(temp, "bomb10.pdf")
    shutil.copyfile(USERS_BOMBS, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the tab", lambda: driver.state()["documents"])
        check_page_ten_soon(driver, program, go_to_page(driver, BOMB_PAGES + 1))
        driver.ok("ui.quit")


def run(program, temp, display):
    path = os.path.join(temp, "bombs.pdf")
    write_bombs(path)
    page_ten_behind_shown_bomb(program, temp, display, path)
    page_ten_after_stepping_through(program, temp, display, path)
    if os.path.exists(USERS_BOMBS):
        page_ten_of_users_file(program, temp, display)


def main():
    return run_on_xvfb("bomb_pages", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
