#!/usr/bin/env python3
"""A form's own tab-separated export of fields whose names hold a tab or a line break, imported
back through the window under a private X server into an empty copy: every value finds its own
field, even the two whose names the text writes alike, and qpdf reads them in the saved file. A
file with a column the form has no field for says so on the status line. A screenshot is saved
in the build folder as e2e_form_names_round_trip.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, check, notice, poll, qpdf_values,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

# Full names as the PDF writes them, and as qpdf gives them back.
FIELDS = [("(a b)", "a b"), ("(a\\tb)", "a\tb"), ("(two\\nlines)", "two\nlines")]
VALUES = ["one", "two", "three"]


def write_form(path, values):
    refs = " ".join(f"{4 + i} 0 R" for i in range(len(FIELDS)))
    objs = {
        1: f"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{refs}] /DA (/Helv 12 Tf 0 g) "
           "/DR << /Font << /Helv 9 0 R >> >> >> >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{refs}] >>",
        9: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    }
    for i, (written, _) in enumerate(FIELDS):
        value = f" /V ({values[i]})" if values else ""
        objs[4 + i] = (f"<< /Type /Annot /Subtype /Widget /FT /Tx /T {written}{value} "
                       f"/Rect [72 {700 - 40 * i} 300 {724 - 40 * i}] /P 3 0 R /F 4 "
                       "/DA (/Helv 12 Tf 0 g) >>")
    write_pdf(path, objs)


def open_tab(driver, path):
    driver.ok("ui.open", {"path": path})
    poll(f"the tab of {path}", lambda: (shown_document(driver) or {}).get("name")
         == os.path.basename(path))
    poll("the settled page", lambda: settled_page(driver))


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    filled, empty = os.path.join(work, "filled.pdf"), os.path.join(work, "empty.pdf")
    write_form(filled, VALUES)
    write_form(empty, None)
    data = os.path.join(work, "data.txt")
    saved = os.path.join(work, "empty saved.pdf")
    extra = os.path.join(work, "extra.txt")
    with open(extra, "w") as f:
        f.write("a b\tNo such\nfour\tx\n")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([data, data, saved, extra]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.resize", {"width": 1400, "height": 1000})
        open_tab(driver, filled)
        driver.ok("ui.command", {"id": "form.export_data"})
        poll("the export", lambda: os.path.exists(data))
        with open(data, "rb") as f:
            header = f.readline()
        # The text has no room for a tab or a line break in a name: all three are spaced.
        check(header == b"a b\ta b\ttwo lines\n", f"exported names: {header!r}")

        open_tab(driver, empty)
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the import", lambda: shown_document(driver)["dirty"])
        check(notice(driver) == "Imported form data from data.txt", f"notice: {notice(driver)!r}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_names_round_trip.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: shown_document(driver)["name"] == os.path.basename(saved))
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              f"qpdf --check {saved}")
        values = qpdf_values(saved)
        for (_, name), value in zip(FIELDS, VALUES):
            check(values.get(name) == "u:" + value, f"{name!r}: {values.get(name)!r}")

        driver.ok("ui.command", {"id": "form.import_data"})
        expected = ("Imported form data from extra.txt; No field of this form is named "
                    "\u201cNo such\u201d: its value was not imported")
        poll("the note on the unmatched column", lambda: notice(driver) == expected)

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("form_names_round_trip", ("Xvfb", "qpdf"), True, body))
