#!/usr/bin/env python3
"""Import form data of a file holding a huge value, in the window under a private X server.

Run by CTest from the repository root: form_data_long_value_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb or qpdf is missing. A tab-separated file whose one value is 100 MB, made here, is
imported into a form of two fields while a second connection asks for the window's state every
0.1 s and the program's resident size is read as often. The import runs behind its card with a
Cancel: pressed once, the document is unchanged; let run, the file is refused for its value's
length with the limit named, and the document is still unchanged. The file is one column whose
value holds commas, which the refusal measures as one value. Throughout, the slowest answer
stays within half a second and the resident size far below the value's copies. A file within the
limit is then imported and saved, and qpdf reads its values. Screenshots are saved in the build
folder as e2e_form_data_long_value_*.png.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, notice, poll, qpdf_values, resident_bound, run_on_xvfb,  # noqa: E402
                            answer_bound,
                            running_program, save_screenshot, settled_page, shown_document)
from script_values_e2e import Watch, SLOWEST_ANSWER  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

LONG_BYTES = 100 * 1000 * 1000
REFUSED = ("Import huge.txt failed: this file has a value longer than 10 MiB, the most form data "
           "may give a field")
CANCELLED = "Import huge.txt was cancelled; the document is unchanged."
PEAK_MIB = 500  # the file once, beside the window's own


def write_form(path):
    """One page with the text fields "Name" and "City"."""
    objs = {
        1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 6 0 R] /DA (/Helv 12 Tf 0 g) "
           "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 6 0 R] >>",
        4: "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [72 700 300 724] /P 3 0 R "
           "/F 4 /DA (/Helv 12 Tf 0 g) >>",
        5: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        6: "<< /Type /Annot /Subtype /Widget /FT /Tx /T (City) /Rect [72 660 300 684] /P 3 0 R "
           "/F 4 /DA (/Helv 12 Tf 0 g) >>",
    }
    write_pdf(path, objs)


def write_huge(path):
    """One column, Name, whose value holds commas: no separator of either kind of text bounds
    the value's length before the file is read."""
    with open(path, "wb") as f:
        f.write(b"Name\n")
        chunk = b"Smith, John; " * 80000
        for _ in range(LONG_BYTES // len(chunk)):
            f.write(chunk)
        f.write(b"\n")


def import_watched(driver, watch, until):
    driver.ok("ui.command", {"id": "form.import_data"})
    return poll("the import's end", lambda: until(driver.state()), limit=120)


def body(program, temp, display):
    form = os.path.join(temp, "two fields.pdf")
    write_form(form)
    huge = os.path.join(temp, "huge.txt")
    write_huge(huge)
    small = os.path.join(temp, "small.txt")
    with open(small, "wb") as f:
        f.write(b"Name\tCity\nAda\tOslo\n")
    saved = os.path.join(temp, "two fields saved.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([huge, huge, small, saved]) + "\n")
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.sock.settimeout(300)
        driver.ok("ui.open", {"path": form})
        poll("the form's tab", lambda: (shown_document(driver) or {}).get("name") == "two fields.pdf")
        poll("the settled page", lambda: settled_page(driver))
        watch = Watch(control, app.pid)
        began = time.monotonic()
        try:
            # The import runs behind its card, whose Cancel gives it up; the refusal comes so
            # soon that the card may be gone before it is pressed, and then the file was refused.
            driver.ok("ui.command", {"id": "form.import_data"})
            state = poll("the import's card or its end",
                         lambda: (lambda s: s if s["progress"] or s["notice"] == REFUSED
                                  else None)(driver.state()))
            if state["progress"]:
                card = state["progress"]
                check(card["label"] == "Import huge.txt" and card["cancellable"] and
                      card["cancel"] == "edit.cancel", f"the card: {card}")
                save_screenshot(driver, program, "e2e_form_data_long_value_card.png")
                kind, _ = driver.call("ui.command", {"id": "edit.cancel"})
                ended = CANCELLED if kind == "result" else REFUSED
                poll("the import's end", lambda: notice(driver) == ended)
            check(not shown_document(driver)["dirty"], "a cancelled import changed the document")
            # Let run, the file is refused for its long value.
            import_watched(driver, watch, lambda s: s["notice"] == REFUSED and s["progress"] is None)
            time.sleep(1)
        finally:
            watch.stop()
        took = time.monotonic() - began
        print(f"100 MB value: {took:.1f} s, slowest answer {watch.slowest:.2f} s, "
              f"peak resident {watch.peak:.0f} MiB")
        save_screenshot(driver, program, "e2e_form_data_long_value_refused.png")
        check(not shown_document(driver)["dirty"], "a refused import changed the document")
        check(watch.slowest <= answer_bound(SLOWEST_ANSWER), f"the window went {watch.slowest:.2f} s without an answer")
        check(watch.peak <= resident_bound(PEAK_MIB), f"resident size reached {watch.peak:.0f} MiB")

        import_watched(driver, watch, lambda s: s["notice"] == "Imported form data from small.txt")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved form", lambda: shown_document(driver)["name"] == os.path.basename(saved))
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              "qpdf --check of the saved form")
        values = qpdf_values(saved)
        check(values.get("Name") == "u:Ada" and values.get("City") == "u:Oslo", f"values: {values}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("form_data_long_value", ("Xvfb", "qpdf"), False, body))
