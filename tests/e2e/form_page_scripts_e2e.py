#!/usr/bin/env python3
"""Page scripts of a 10,000-field form keep the window answering, under Xvfb.

Run by CTest from the repository root: form_page_scripts_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or pdftk is missing. The form (made here) has 10,000 text fields, 20 to a page on 500 pages;
every page's open action writes the page's number into field0 and its close action counts into
field1. After opening, the window is asked for its state every 0.1 s through 52 page changes,
each waited for until its scripts' changes are in: no answer takes longer than half a second,
and every page's scripts ran (field0 names the last page shown, field1 counts the pages left).
Saved, pdftk reads the two values. The screenshot is saved in
the build folder as e2e_form_page_scripts.png.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, field_values, poll, run_on_xvfb, running_program,  # noqa: E402
                            answer_bound, save_screenshot)

FIELDS = 10_000
PER_PAGE = 20
CHANGES = 52
SLOWEST_ANSWER_S = 0.5
OPEN_SCRIPT = 'this.getField("field0").value = String(this.pageNum + 1);'
CLOSE_SCRIPT = ('var left = this.getField("field1"); var n = Number(left.value); '
                'left.value = String((isNaN(n) ? 0 : n) + 1);')


def literal(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def form_pdf(path):
    """FIELDS text fields, PER_PAGE to a page, each page with an open and a close script."""
    pages = FIELDS // PER_PAGE
    first_page, first_field = 7, 7 + 2 * pages
    kids = " ".join(f"{first_page + 2 * p} 0 R" for p in range(pages))
    every_field = " ".join(f"{first_field + f} 0 R" for f in range(FIELDS))
    objects = {
        1: "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
        2: f"<< /Type /Pages /Kids [{kids}] /Count {pages} >>",
        3: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        4: f"<< /Fields [{every_field}] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 3 0 R >> >> >>",
        5: f"<< /S /JavaScript /JS {literal(OPEN_SCRIPT)} >>",
        6: f"<< /S /JavaScript /JS {literal(CLOSE_SCRIPT)} >>",
    }
    for p in range(pages):
        widgets = " ".join(f"{first_field + f} 0 R"
                           for f in range(p * PER_PAGE, (p + 1) * PER_PAGE))
        content = f"BT /Helv 18 Tf 72 750 Td (Form page {p + 1}) Tj ET".encode()
        objects[first_page + 2 * p] = (
            f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{widgets}] "
            f"/AA << /O 5 0 R /C 6 0 R >> /Resources << /Font << /Helv 3 0 R >> >> "
            f"/Contents {first_page + 2 * p + 1} 0 R >>")
        objects[first_page + 2 * p + 1] = (
            f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream")
    for f in range(FIELDS):
        top = 720 - 30 * (f % PER_PAGE)
        objects[first_field + f] = (
            f"<< /Type /Annot /Subtype /Widget /FT /Tx /T (field{f}) /V (value {f}) "
            f"/DA (/Helv 10 Tf 0 g) /Rect [72 {top - 20} 300 {top}] /F 4 "
            f"/P {first_page + 2 * (f // PER_PAGE)} 0 R >>")
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        body = objects[n] if isinstance(objects[n], bytes) else objects[n].encode()
        out += f"{n} 0 obj\n".encode() + body + b"\nendobj\n"
    xref = len(out)
    size = max(objects) + 1
    out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{offsets[n]:010d} 00000 n \n".encode() for n in range(1, size))
    out += f"trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as f:
        f.write(out)


class Watch:
    """Asks for the window's state and keeps the slowest answer."""

    def __init__(self, driver):
        self.driver = driver
        self.slowest = 0.0
        self.where = ""

    def state(self, where):
        asked = time.monotonic()
        state = self.driver.state()
        took = time.monotonic() - asked
        if took > self.slowest:
            self.slowest, self.where = took, where
        return state

    def until(self, where, probe, limit=120):
        began = time.monotonic()
        while True:
            state = self.state(where)
            if probe(state):
                return state
            check(time.monotonic() - began < limit, f"timed out waiting for {where}")
            time.sleep(0.1)


def run(program, temp, display):
    path = os.path.join(temp, "form.pdf")
    form_pdf(path)
    with running_program(program, temp, display) as (app, driver):
        watch = Watch(driver)
        driver.ok("ui.open", {"path": path})
        watch.until("the form's first page", lambda s: s.get("active") and
                    s["active"]["pages_on_screen"])
        # Whatever runs once after opening: three seconds of answers.
        ends = time.monotonic() + 3
        while time.monotonic() < ends:
            watch.state("the seconds after opening")
            time.sleep(0.1)
        pages = [2 + (n * 37) % (FIELDS // PER_PAGE - 1) for n in range(CHANGES)]
        for n, page in enumerate(pages):
            driver.ok("ui.set", {"key": "page", "value": str(page)})
            # Its scripts run beside the window: their changes are in once they have ended.
            watch.until(f"page change {n + 1} (to {page})",
                        lambda s: "busy" not in s and s["active"]["page"] == page and
                        not s.get("page_scripts_running"))
        last = pages[-1]
        save_screenshot(driver, program, "e2e_form_page_scripts.png")
        print(f"slowest answer {watch.slowest:.2f} s ({watch.where})")
        bound = answer_bound(SLOWEST_ANSWER_S)
        check(watch.slowest <= bound,
              f"the slowest answer took {watch.slowest:.2f} s (bound {bound:.2f} s at this "
              f"load), during {watch.where}")
        driver.ok("ui.command", {"id": "file.save"})
        watch.until("the saved form", lambda s: not any(d["dirty"] for d in s["documents"]))
        values = field_values(path)
        check(values.get("field0") == str(last), f"field0 after the last page: {values.get('field0')}")
        # Page 1 is left first, then every page shown but the last.
        check(values.get("field1") == str(CHANGES), f"pages left: {values.get('field1')}")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("form_page_scripts", ("Xvfb", "pdftk"), False, run)


if __name__ == "__main__":
    sys.exit(main())
