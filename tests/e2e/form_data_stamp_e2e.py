#!/usr/bin/env python3
"""Import form data through the window under a private X server: an XFDF file of one short
value that also carries a stamp comment with a 12 MiB appearance imports (the appearance is no
field's value), and the saved file, read back by qpdf, holds the value and the stamp. A
screenshot is saved in the build folder as e2e_form_data_stamp.png.
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, check, notice, poll, qpdf_values,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    write_pdf(form, {
        1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 12 Tf 0 g) "
           "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        4: "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [72 700 300 724] /P 3 0 R "
           "/F 4 /DA (/Helv 12 Tf 0 g) >>",
        5: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    })
    data = os.path.join(work, "stamp.xfdf")
    with open(data, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve"><annots>'
                '<stamp page="0" rect="300,400,450,460" name="approved" icon="Approved">'
                "<appearance>")
        piece = "QUJD" * (1 << 18)  # 1 MiB of base64
        for _ in range(12):
            f.write(piece)
        f.write('</appearance></stamp></annots><fields><field name="Name"><value>Ann</value>'
                "</field></fields></xfdf>\n")
    saved = os.path.join(work, "form saved.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([data, saved]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.resize", {"width": 1400, "height": 1000})
        driver.ok("ui.open", {"path": form})
        poll("the form's tab", lambda: (shown_document(driver) or {}).get("name") == "form.pdf")
        poll("its page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the import", lambda: shown_document(driver)["dirty"])
        check(notice(driver) == "Imported form data from stamp.xfdf", f"notice: {notice(driver)!r}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_data_stamp.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: shown_document(driver)["name"] == os.path.basename(saved))
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              f"qpdf --check {saved}")
        values = qpdf_values(saved)
        check(values.get("Name") == "u:Ann", f"Name: {values.get('Name')!r}")
        objects = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", saved],
                                            capture_output=True).stdout)["qpdf"][1]
        stamps = [o for o in objects.values()
                  if isinstance(o.get("value"), dict) and o["value"].get("/Subtype") == "/Stamp"]
        check(len(stamps) == 1, f"{len(stamps)} stamps in the saved file")
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("form_data_stamp", ("Xvfb", "qpdf"), True, body))
