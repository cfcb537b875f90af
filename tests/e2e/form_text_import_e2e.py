#!/usr/bin/env python3
"""Text form data as users' files hold it, imported through the window under a private X server.

A .txt file for a form of one field is tab-separated text, so its quotes are kept (the corpus's
one-field form takes '"Bob" Smith', a hand-made one a lone '"'); a tab-separated file with
carriage-return line ends and spreadsheets' UTF-16 "Unicode text" both fill their fields. Each
form is saved and its values read back with qpdf. On a copy whose permissions allow filling
only, Import and Export form data are refused for the permission, and the Prepare a form tools
show them as unavailable rather than Ready. Screenshots are saved in the build folder as
e2e_form_text_import_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, answer_unsaved_prompts, check, click_widget,  # noqa: E402
                            labelled, notice, poll, qpdf_values, run_on_xvfb, running_program,
                            save_screenshot, settled_page, shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

ONE_FIELD = os.path.join(CORPUS, "forms", "text-multiline.pdf")  # its field: "Text Box"
FIELD_TYPES = os.path.join(CORPUS, "forms", "field-types.pdf")
NOT_ALLOWED = "The document's security settings don't allow this change"


def write_one_field_form(path):
    """A page with one text field named "Name"."""
    objs = {
        1: "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 12 Tf 0 g) "
           "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        4: "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [72 700 300 724] /P 3 0 R "
           "/F 4 /DA (/Helv 12 Tf 0 g) >>",
        5: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    }
    write_pdf(path, objs)


def import_and_save(driver, form, saved, expected_notice):
    """Opens `form`, imports the picker's next file into it and saves it as the picker's next."""
    driver.ok("ui.open", {"path": form})
    poll(f"the tab of {form}", lambda: (shown_document(driver) or {}).get("name")
         == os.path.basename(form))
    poll("the settled page", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "form.import_data"})
    poll(f"the import into {form}", lambda: shown_document(driver)["dirty"])
    check(notice(driver) == expected_notice, f"notice: {notice(driver)!r}")
    driver.ok("ui.command", {"id": "file.save_as"})
    poll(f"the saved {saved}", lambda: shown_document(driver)["name"] == os.path.basename(saved))
    check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
          f"qpdf --check {saved}")
    return qpdf_values(saved)


def tool_row(driver, label):
    rows = [w for w in driver.ok("ui.inspect", {"role": "button", "limit": 5000})["widgets"]
            if w.get("label") == label and " \u2014 " in (w.get("description") or "")]
    return rows[0] if rows else None


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    corpus_form = os.path.join(work, "one field.pdf")
    own_form = os.path.join(work, "own.pdf")
    both = os.path.join(work, "both.pdf")
    fill_only = os.path.join(work, "fill only.pdf")
    shutil.copyfile(ONE_FIELD, corpus_form)
    write_one_field_form(own_form)
    shutil.copyfile(FIELD_TYPES, both)
    # Filling allowed, changing refused; no password needed to open.
    subprocess.run(["qpdf", "--encrypt", "", "owner", "256", "--modify=form", "--",
                    FIELD_TYPES, fill_only], check=True)

    files = {
        "bob.txt": b'Text Box\n"Bob" Smith\n',
        "quote.txt": b'Name\n"\n',
        "cr.txt": b"text\ttext2\rone\t\"two\"\r",
        "unicode.txt": "\ufefftext2\r\nZo\u00eb \u2713\r\n".encode("utf-16-le"),
    }
    for name, data in files.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    saved = {name: os.path.join(work, name) for name in
             ("bob saved.pdf", "quote saved.pdf", "both saved.pdf")}
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join([os.path.join(work, "bob.txt"), saved["bob saved.pdf"],
                           os.path.join(work, "quote.txt"), saved["quote saved.pdf"],
                           os.path.join(work, "cr.txt"), os.path.join(work, "unicode.txt"),
                           saved["both saved.pdf"]]) + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.resize", {"width": 1400, "height": 1200})
        values = import_and_save(driver, corpus_form, saved["bob saved.pdf"],
                                 "Imported form data from bob.txt")
        check(values.get("Text Box") == 'u:"Bob" Smith', f"Text Box: {values.get('Text Box')}")
        values = import_and_save(driver, own_form, saved["quote saved.pdf"],
                                 "Imported form data from quote.txt")
        check(values.get("Name") == 'u:"', f"Name: {values.get('Name')}")

        # Two imports into one form, then one save.
        driver.ok("ui.open", {"path": both})
        poll("the both tab", lambda: shown_document(driver)["name"] == "both.pdf")
        poll("the both page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the CR import", lambda: notice(driver) == "Imported form data from cr.txt")
        driver.ok("ui.command", {"id": "form.import_data"})
        poll("the UTF-16 import", lambda: notice(driver) == "Imported form data from unicode.txt")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_form_text_import_both.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved both", lambda: shown_document(driver)["name"] == "both saved.pdf")
        values = qpdf_values(saved["both saved.pdf"])
        check(values.get("text") == "u:one", f"text: {values.get('text')}")
        check(values.get("text2") == "u:Zo\u00eb \u2713", f"text2: {values.get('text2')}")

        # Filling only: the permission is the reason, in the notice and in the tools list.
        driver.ok("ui.open", {"path": fill_only})
        poll("the fill-only tab", lambda: shown_document(driver)["name"] == "fill only.pdf")
        poll("the fill-only page", lambda: settled_page(driver))
        for command in ("form.import_data", "form.export_data"):
            check(driver.call("ui.command", {"id": command})[0] == "error", f"{command} ran")
        back = labelled(driver, "All tools", "Tab")
        if back:
            click_widget(driver, back[0])
        group = poll("the Prepare a form row", lambda: [
            w for w in driver.ok("ui.inspect", {"role": "button", "limit": 5000})["widgets"]
            if w.get("label") == "Prepare a form"])
        click_widget(driver, group[0])
        poll("the Prepare a form tools", lambda: tool_row(driver, "Import data"))
        settle(driver)
        save_screenshot(driver, program, "e2e_form_text_import_tools.png")
        for label in ("Import data", "Export data"):
            row = tool_row(driver, label)
            check(row["value"] == "Unavailable", f"{label} shows {row['value']!r}")
            # The row names its command only; clicked anyway, it gives the reason on the
            # status line and changes nothing.
            check(NOT_ALLOWED not in row["description"], f"{label} says {row['description']!r}")
            click_widget(driver, row)
            poll(f"the refusal of {label}", lambda: notice(driver) == NOT_ALLOWED)
            check(not shown_document(driver)["dirty"], f"{label} changed the document")
        check(tool_row(driver, "Clear form")["value"] == "Ready", "Clear form not Ready")

        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("form_text_import", ("Xvfb", "qpdf"), True, body))
