#!/usr/bin/env python3
"""Typing into a form text field keeps the characters above U+FFFF of its value, under Xvfb.

Run by CTest from the repository root: field_wide_characters_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or qpdf is missing. A form holds three text fields: one whose value is a UTF-16 string
with a CJK Extension B ideograph, one whose value is a UTF-8 string with an emoji and a musical
symbol, and a plain one. A click opens the first box, Tab each next one; in each Ctrl+End goes to
the end, a letter (in the plain one an emoji) is typed and Tab moves on. Save As writes a copy,
which qpdf checks and whose values, read back by qpdf --json, are exactly the old ones with what
was typed: no U+FFFD and no NUL. Screenshots are saved in the build folder as e2e_field_wide_characters_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (write_pdf, page_to_screen as screen, active, check, poll, qpdf_values,
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)  # noqa: E402

# (name, value, how the file stores it, what is typed, top of its widget)
FIELDS = [
    ("kanji", "\U00020BB7\u91ce \u592a\u90ce", "utf16", "Z", 700),
    ("symbols", "smile \U0001F600 and \U0001D11E clef", "utf8", "Z", 650),
    ("plain", "abc", "ascii", "\U0001F600", 600),
]


def pdf_string(value, form):
    if form == "utf16":
        return b"<FEFF" + value.encode("utf-16-be").hex().upper().encode() + b">"
    if form == "utf8":
        return b"<EFBBBF" + value.encode("utf-8").hex().upper().encode() + b">"
    return b"(" + value.encode("ascii") + b")"


def write_form(path):
    """One page with the FIELDS as one-line text fields."""
    count = len(FIELDS)
    fields = b" ".join(b"%d 0 R" % (5 + i) for i in range(count))
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + b"] "
        b"/DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >> >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + fields + b"] >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    for name, value, form, _, top in FIELDS:
        objects.append(
            b"<< /FT /Tx /T (" + name.encode() + b") /DA (/Helv 10 Tf 0 g) /V " +
            pdf_string(value, form) + b" /Type /Annot /Subtype /Widget /Rect [72 %d 400 %d] "
            b"/P 3 0 R /F 4 >>" % (top - 24, top))
    write_pdf(path, objects)


def editor(driver):
    return active(driver).get("field_editor")


def run(program, temp, display):
    path = os.path.join(temp, "wide-fields.pdf")
    copy = os.path.join(temp, "wide-fields-saved.pdf")
    write_form(path)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(copy + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app,
                                                                                       driver):
        driver.ok("ui.open", {"path": path})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        for index, (name, value, _, typed, top) in enumerate(FIELDS):
            # A click opens the first box; Tab from each opens the next one's.
            if index == 0:
                at = screen(page, 200, top - 12)
                driver.ok("ui.click", {"x": at[0], "y": at[1]})
            opened = poll(f"the box of {name}",
                          lambda: (editor(driver) or {}).get("field") == name and editor(driver))
            check(opened["text"] == value, f"the box of {name} opened on {opened['text']!r}")
            driver.ok("ui.key", {"key": "End", "modifiers": ["ctrl"]})
            driver.ok("ui.type", {"text": typed})
            poll(f"the typing in {name}",
                 lambda: (editor(driver) or {}).get("text") == value + typed)
            save_screenshot(driver, program, f"e2e_field_wide_characters_{name}.png")
            driver.ok("ui.key", {"key": "Tab"})
            # Tab ends the edit as a user's next click would find it: written into the form.
            wait_for(driver, f"the edit of {name} in",
                     lambda a: a["canvas"]["last_edit"] == f"Fill in {name}"
                     and not a["canvas"]["pending_edit"])
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(copy)
             and not driver.state()["documents"][0]["dirty"])
        driver.ok("ui.quit")

    subprocess.run(["qpdf", "--check", copy], check=True, capture_output=True)
    saved = qpdf_values(copy)
    for name, value, _, typed, _ in FIELDS:
        got = saved.get(name, "")
        got = got[2:] if got.startswith("u:") else got
        check(got == value + typed, f"{name} was saved as {got!r}, not {value + typed!r}")


def main():
    return run_on_xvfb("field_wide_characters", ("Xvfb", "qpdf"), False, run)


if __name__ == "__main__":
    sys.exit(main())
