#!/usr/bin/env python3
"""What the exports write of a form and of letters drawn in pieces, driven through the
automation socket under a private X server.

Run by CTest from the repository root: export_letters_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, LibreOffice or the shared corpus is missing. Through the scripted file picker: a form whose
labels the page reads as a column exported to Word (read back by LibreOffice) and to text, each
value on its label's line; a page with an accent TeX draws over a dotless i exported to text;
a LibreOffice bulleted list exported to Word. Saves a screenshot of the form.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot)

FORM = os.path.join(CORPUS, "forms", "sample-form-objstm.pdf")
ACCENTS = os.path.join("tests", "data", "paragraphs", "tex-accents.pdf")
BULLETS = os.path.join("tests", "data", "paragraphs", "libreoffice-opensymbol-bullets.pdf")


def written(path):
    """The export claims its file's name with an empty file before it writes the bytes over it."""
    return os.path.exists(path) and os.path.getsize(path) > 0


def export_text(driver):
    driver.ok("ui.set", {"key": "dialog", "value": "export-text"})
    poll("the Export to Text dialog", lambda: (driver.state()["dialog"] or "").startswith("Export"))
    driver.ok("ui.click", {"label": "Export"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)


def read_back(path, work):
    """The Word file as LibreOffice reads it, as text."""
    out = os.path.join(work, "read-" + os.path.basename(path))
    subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless",
                    "--convert-to", "txt:Text (encoded):UTF8", "--outdir", out, path],
                   capture_output=True, env=dict(os.environ, HOME=work), timeout=120)
    name = os.path.splitext(os.path.basename(path))[0] + ".txt"
    with open(os.path.join(out, name), encoding="utf-8-sig") as f:
        return f.read()


def text_of(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def opened(driver, path):
    driver.ok("ui.open", {"path": os.path.abspath(path)})
    name = os.path.basename(path)
    poll(name, lambda: any(d["active"] and d["name"] == name
                           for d in driver.state()["documents"]))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    # The text exports ask for a folder and write the document's name + ".txt" into it.
    picked = ["form.docx", "", "", "bullets.docx"]
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write("\n".join(os.path.join(work, name) if name else work for name in picked) + "\n")
    form_docx, bullets_docx = os.path.join(work, "form.docx"), os.path.join(work, "bullets.docx")
    form_txt = os.path.join(work, "sample-form-objstm.txt")
    accents_txt = os.path.join(work, "tex-accents.txt")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        opened(driver, FORM)
        save_screenshot(driver, program, "e2e_export_letters_form.png")
        driver.ok("ui.command", {"id": "export.docx"})
        poll("the Word file of the form", lambda: written(form_docx))
        export_text(driver)
        poll("the text of the form", lambda: written(form_txt))
        for what, text in (("Word", read_back(form_docx, work)), ("text", text_of(form_txt))):
            lines = [line.strip() for line in text.splitlines()]
            for row in ("Given Name: ABC", "Family Name: DEF"):
                check(row in lines, f"{what}: {row!r} in {lines}")

        opened(driver, ACCENTS)
        export_text(driver)
        poll("the text of the accents", lambda: written(accents_txt))
        text = text_of(accents_txt)
        check("na\u00efve caf\u00e9" in text, f"text: {text!r}")

        opened(driver, BULLETS)
        driver.ok("ui.command", {"id": "export.docx"})
        poll("the Word file of the list", lambda: written(bullets_docx))
        text = read_back(bullets_docx, work)
        check("\u2022" in text and "\uf095" not in text and "Apples" in text, f"Word: {text!r}")

        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


def main():
    return run_on_xvfb("export_letters", ("Xvfb", "soffice"), True, run)


if __name__ == "__main__":
    sys.exit(main())
