#!/usr/bin/env python3
"""Document Properties and Protect Using Password driven through the automation socket under a
private X server.

Run by CTest from the repository root: dialogs_props_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. Changes a document's title through Document Properties,
saves, reopens it and finds the title again; then protects it with an open password through the
protection dialog, saves, and checks with qpdf that the file needs that password and is sound.
Saves a screenshot of every tab and of the protection dialog.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (click_close, run_on_xvfb, CORPUS, WAIT, check, poll, running_program,
                            save_screenshot)  # noqa: E402

SOURCE = os.path.join(CORPUS, "fonts", "truetype-inkscape.pdf")
TITLE = "Quarterly figures"
PASSWORD = "Open-sesame 42"


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 2000})["widgets"]


def labels(driver):
    return [w.get("label", "") for w in widgets(driver)]


def widget(driver, label, role):
    for w in widgets(driver):
        if w.get("label") == label and w.get("role") == role:
            return w
    return None


def documents(driver):
    return driver.state()["documents"]


def type_into(driver, label, text):
    field = poll(f"the field {label}", lambda: widget(driver, label, "TextInput"))
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": text})


def open_properties(driver):
    driver.ok("ui.command", {"id": "file.properties"})
    poll("Document Properties", lambda: "Document Properties" in labels(driver))


def show_tab(driver, program, tab, shown, shot):
    driver.ok("ui.click", {"label": tab})
    poll(f"the {tab} tab", lambda: shown in labels(driver))
    save_screenshot(driver, program, shot)


def qpdf(*args):
    return subprocess.run(["qpdf", *args], capture_output=True, text=True)


def run(program, temp, display):
    if shutil.which("qpdf") is None:
        print("qpdf is missing")
        return 77
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "figures.pdf")
    shutil.copyfile(SOURCE, path)

    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the document", lambda: len(documents(driver)) == 1)

        # Every tab once, then the title on the Description tab.
        open_properties(driver)
        show_tab(driver, program, "Initial View", "Layout and Magnification",
                 "e2e_dialog_properties_view.png")
        show_tab(driver, program, "Security", "No security", "e2e_dialog_properties_security.png")
        show_tab(driver, program, "Fonts", "TrueType \u00b7 WinAnsiEncoding \u00b7 Embedded subset",
                 "e2e_dialog_properties_fonts.png")
        show_tab(driver, program, "Advanced", "PDF version", "e2e_dialog_properties_advanced.png")
        show_tab(driver, program, "Description", "PDF producer", "e2e_dialog_properties.png")
        type_into(driver, "Title", TITLE)
        poll("the OK button", lambda: "OK" in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_properties_changed.png")
        driver.ok("ui.click", {"label": "OK"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        poll("the changed document", lambda: documents(driver)[0]["dirty"])

        # Saved, closed and opened again: the title is the one typed.
        driver.ok("ui.command", {"id": "file.save"})
        poll("the save", lambda: not documents(driver)[0]["dirty"])
        driver.ok("ui.command", {"id": "file.close"})
        poll("no document", lambda: len(documents(driver)) == 0)
        driver.ok("ui.open", {"path": path})
        poll("the document again", lambda: len(documents(driver)) == 1)
        open_properties(driver)
        field = poll("the title field", lambda: widget(driver, "Title", "TextInput"))
        check(field.get("value") == TITLE, f"title after reopening: {field}")
        click_close(driver)
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)

        # Protection with an open password, recorded now and written by the next save.
        driver.ok("ui.command", {"id": "protect.password"})
        poll("the protection dialog", lambda: "Protect Using Password" in labels(driver))
        type_into(driver, "Type Password", PASSWORD)
        type_into(driver, "Re-type Password", PASSWORD)
        poll("the strength", lambda: "Strength: Strong" in labels(driver))
        driver.ok("ui.click", {"label": "Advanced Options \u2304"})
        poll("the advanced options", lambda: "Compatibility" in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_protect.png")
        driver.ok("ui.click", {"label": "Apply"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        poll("the protected document", lambda: documents(driver)[0]["dirty"])
        driver.ok("ui.command", {"id": "file.save"})
        poll("the save", lambda: not documents(driver)[0]["dirty"])

        with_password = qpdf("--check", f"--password={PASSWORD}", path)
        check(with_password.returncode == 0, f"qpdf --check: {with_password.stdout}")
        without = qpdf("--check", path)
        check(without.returncode != 0, "the saved file opens without its password")
        shown = qpdf("--show-encryption", f"--password={PASSWORD}", path).stdout
        check("Supplied password is user password" in shown, shown)
        check("P = -4" in shown, f"viewing protection restricts nothing: {shown}")

        # The program opens it again with the password.
        driver.ok("ui.command", {"id": "file.close"})
        poll("no document", lambda: len(documents(driver)) == 0)
        driver.ok("ui.open", {"path": path})
        poll("the password prompt", lambda: driver.state()["password_prompt"])
        field = poll("the password field",
                     lambda: next((w for w in widgets(driver) if w.get("role") == "TextInput"),
                                  None))
        driver.ok("ui.focus", {"id": field["id"]})
        driver.ok("ui.type", {"text": PASSWORD})
        driver.ok("ui.key", {"key": "Enter"})
        poll("the protected document", lambda: len(documents(driver)) == 1)
        open_properties(driver)
        field = poll("the title field", lambda: widget(driver, "Title", "TextInput"))
        check(field.get("value") == TITLE, f"title of the protected file: {field}")
        click_close(driver)
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)

        driver.ok("ui.quit")
        code = app.wait(timeout=WAIT)
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("dialogs_props", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
