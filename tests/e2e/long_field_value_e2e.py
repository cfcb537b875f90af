#!/usr/bin/env python3
"""A click into a text field holding a long value opens its box at once, under Xvfb.

Run by CTest from the repository root: long_field_value_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or qpdf is missing. A one-line field holds 300 KiB of words; a click near its left edge
opens the box with the caret there while the window keeps answering, a typed letter lands at
the click, Enter commits and the saved value, read back by qpdf, is the whole value with the
letter. Screenshots are saved in the build folder as e2e_long_field_value_*.png.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (write_pdf, page_to_screen as screen, active, check, poll, qpdf_values,
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            SANITIZED, answer_bound, wait_for)  # noqa: E402

# A sanitizer build copies the render library's glyph list at each growth, so a page holding a
# long drawn line takes it longer than the page's time limit: there the value is 16 KiB.
VALUE = ("quick brown fox " * ((16 if SANITIZED else 300) * 1024 // 16)).rstrip()


def write_form(path):
    """One page with one text field whose value is VALUE."""
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 10 Tf 0 g) "
        b"/DR << /Font << /Helv 5 0 R >> >> >> >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        b"<< /FT /Tx /T (long) /DA (/Helv 10 Tf 0 g) /V (" + VALUE.encode() + b") "
        b"/Type /Annot /Subtype /Widget /Rect [72 600 540 624] /P 3 0 R /F 4 >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    write_pdf(path, objects)


def editor_text(driver):
    shown = active(driver).get("field_editor")
    return shown["text"] if shown else None


def run(program, temp, display):
    path = os.path.join(temp, "long-field.pdf")
    write_form(path)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        at = screen(page, 76, 612)
        began = time.monotonic()
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        slowest = 0.0
        while True:
            asked = time.monotonic()
            text = editor_text(driver)
            slowest = max(slowest, time.monotonic() - asked)
            if text is not None or time.monotonic() - began > 60:
                break
            time.sleep(0.1)
        opened = time.monotonic() - began
        check(text == VALUE, f"the box after {opened:.1f} s holds {len(text or '')} bytes")
        check(opened < answer_bound(5) and slowest < answer_bound(2),
              f"the box opened after {opened:.1f} s, the slowest answer took {slowest:.1f} s")
        driver.ok("ui.type", {"text": "Z"})
        typed = poll("the typed letter", lambda: (editor_text(driver) or "").count("Z") == 1)
        save_screenshot(driver, program, "e2e_long_field_value_typed.png")
        where = editor_text(driver).index("Z")
        check(where < 4, f"the letter went to byte {where}, not to the click")
        check(typed, "typing")
        driver.ok("ui.key", {"key": "Enter"})
        poll("the box closed", lambda: editor_text(driver) is None)
        wait_for(driver, "the edit in", lambda a: not a["canvas"]["pending_edit"])
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not driver.state()["documents"][0]["dirty"])
        saved = qpdf_values(path).get("long", "")
        saved = saved[2:] if saved.startswith("u:") else saved
        check(len(saved) == len(VALUE) + 1 and saved.replace("Z", "", 1) == VALUE,
              f"the saved value: {len(saved)} bytes, starting {saved[:20]!r}")
        # Typed again and saved with Ctrl+S while the box still has the keys: the typed text
        # goes into the saved file, not only into the box.
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        poll("the box again", lambda: editor_text(driver) is not None)
        driver.ok("ui.type", {"text": "Y"})
        poll("the second letter", lambda: "Y" in (editor_text(driver) or ""))
        driver.ok("ui.key", {"key": "S", "modifiers": ["ctrl"]})
        poll("the saved second letter", lambda: not driver.state()["documents"][0]["dirty"]
             and "Y" in qpdf_values(path).get("long", ""))
        check(editor_text(driver) is None, "the box closed as the save took its text")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("long_field_value", ("Xvfb", "qpdf"), False, run)


if __name__ == "__main__":
    sys.exit(main())
