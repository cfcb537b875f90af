#!/usr/bin/env python3
"""Opening a form of FIELDS text fields whose file asks for its appearances to be made
(NeedAppearances) in the window: the time from `ui.open` to the document's tab with page 1 on
screen, then to every field's appearance taken into the document (the tab's `appearances_owed`
gone; a build without it counts as done at once), and the slowest answer of `ui.state` until
the tab and after it (asked every 50 ms). Whole process.

Software OpenGL under a private X server, driven through the automation socket. Run from the
repository root:
    python3 bench/window_large_form.py build/src/app/folionix
"""
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402

GOAL = 0.5  # seconds, the slowest answer while the form opens
STEP = 0.05
FIELDS = int(os.environ.get("BENCH_FIELDS", "10000") or 10000)
PER_PAGE = 20


def form_pdf(path, fields):
    """Text fields with values and no appearances, PER_PAGE to a page, NeedAppearances set."""
    pages = (fields + PER_PAGE - 1) // PER_PAGE
    first_page, first_field = 5, 5 + 2 * pages
    kids = " ".join(f"{first_page + 2 * p} 0 R" for p in range(pages))
    all_fields = " ".join(f"{first_field + f} 0 R" for f in range(fields))
    objects = {
        1: "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
        2: f"<< /Type /Pages /Kids [{kids}] /Count {pages} >>",
        3: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        4: f"<< /Fields [{all_fields}] /NeedAppearances true /DA (/Helv 10 Tf 0 g) "
           "/DR << /Font << /Helv 3 0 R >> >> >>",
    }
    for p in range(pages):
        annots = " ".join(f"{first_field + f} 0 R" for f in range(p * PER_PAGE, min(fields, (p + 1) * PER_PAGE)))
        content = f"BT /Helv 18 Tf 72 750 Td (Form page {p + 1}) Tj ET".encode()
        objects[first_page + 2 * p] = (
            f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{annots}] "
            f"/Resources << /Font << /Helv 3 0 R >> >> /Contents {first_page + 2 * p + 1} 0 R >>")
        objects[first_page + 2 * p + 1] = (
            f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream")
    for f in range(fields):
        top = 720 - 30 * (f % PER_PAGE)
        objects[first_field + f] = (
            f"<< /Type /Annot /Subtype /Widget /FT /Tx /T (field{f}) /V (value of field {f}) "
            f"/DA (/Helv 10 Tf 0 g) /Rect [72 {top - 20} 300 {top}] "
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


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "3") or 3)
    source = os.path.join(temp, "form.pdf")
    form_pdf(source, FIELDS)
    shown, completed, slowest_before_tab, slowest_after_tab = [], [], [], []
    with e2e.running_program(program, temp, display) as (_, driver):
        for r in range(rounds):
            # A path already open only brings its tab forward: each round opens a copy.
            copy = os.path.join(temp, f"form-{r}.pdf")
            shutil.copyfile(source, copy)
            driver.ok("ui.open", {"path": copy})
            started = time.monotonic()
            times = []

            def ask():
                asked = time.monotonic()
                state = driver.state()
                times.append(time.monotonic() - asked)
                e2e.check(time.monotonic() - started < 180, "the form did not open")
                return state

            while True:
                state = ask()
                if state["active"] and len(state["documents"]) == r + 1 and e2e.first_page_ready(driver):
                    break
                time.sleep(STEP)
            shown.append(time.monotonic() - started)
            slowest_before_tab.append(max(times))
            times.clear()
            while any(d.get("appearances_owed") for d in ask()["documents"]):
                time.sleep(STEP)
            completed.append(time.monotonic() - started)
            slowest_after_tab.append(max(times))
    print(f"load average {os.getloadavg()[0]:.1f}, {rounds} rounds, {FIELDS} fields")
    print(f"tab with page 1 on screen: median {statistics.median(shown):.2f} s, "
          f"slowest {max(shown):.2f} s")
    print(f"every appearance in the document: median {statistics.median(completed):.2f} s, "
          f"slowest {max(completed):.2f} s")
    for when, slowest in (("until the tab", slowest_before_tab), ("after it", slowest_after_tab)):
        print(f"slowest answer {when} (goal <= {GOAL * 1000:.0f} ms): "
              f"median {statistics.median(slowest) * 1000:.0f} ms, worst {max(slowest) * 1000:.0f} ms")

if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_large_form", ("Xvfb",), False, body))
