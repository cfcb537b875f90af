#!/usr/bin/env python3
"""A visible signature the standard font can't draw, signed into a file given in advance, is
refused inside the Sign dialog, which keeps what was typed, under Xvfb.

Run by CTest from the repository root: sign_refusal_kept_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. A click on the empty field Sig1 of a copy of
signatures/pyhanko-unsigned-field.pdf opens the Sign dialog; a new self-signed ID is made for
"Γιώργος Παπαδόπουλος" on the page the dialog opens with, into the folder the picker gives in
advance. With a reason, a location and the password typed, Sign is refused: the
dialog stays open on its details with the reason for the refusal, the typed reason and location
are still there, no file is written, and the document is unchanged (qpdf --check
passes on it, it still has no signature value). Screenshots are saved in the build folder as
e2e_sign_refusal_kept_*.png.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, click_widget, CORPUS, labelled, page_to_screen,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot, settled_page)

UNSIGNED = os.path.join(CORPUS, "signatures", "pyhanko-unsigned-field.pdf")
PAGE = (300.0, 144.0)
SIGNER = "Γιώργος Παπαδόπουλος"
PASSWORD = "long-enough-1"


def widget(driver, text, role=None):
    return poll(f"the widget {text!r}", lambda: (labelled(driver, text, role) or [None])[0])


def click(driver, text, role=None):
    """Clicks the widget once it stays put: a dialog that changed its page centres itself again."""
    def settled():
        first = widget(driver, text, role)["rect"]
        time.sleep(0.15)
        again = widget(driver, text, role)
        return again if again["rect"] == first else None
    click_widget(driver, poll(f"the settled widget {text!r}", settled))


def type_into(driver, label, text):
    click(driver, label, "TextInput")
    driver.ok("ui.type", {"text": text})


def value_of(driver, label):
    return widget(driver, label, "TextInput").get("value")


def dialog(driver):
    return driver.state().get("dialog")


def refusal(driver):
    found = driver.ok("ui.inspect", {"query": "can't draw"})["widgets"]
    return [w for w in found if "can't draw" in (w.get("label") or "")]


def run(program, temp, display):
    document = os.path.join(temp, "unsigned.pdf")
    shutil.copyfile(UNSIGNED, document)
    os.chmod(document, 0o644)
    before = os.path.getsize(document)
    signed_copy = os.path.join(temp, "signed.pdf")
    id_folder = os.path.join(temp, "given", "ids")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(id_folder + "\n" + signed_copy + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": document})
        page = poll("the settled page", lambda: settled_page(driver))["rect"]
        at = page_to_screen(page, 150, 40, PAGE)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        poll("the Sign dialog", lambda: dialog(driver) == "Sign" or None)
        # With no digital ID yet the dialog opens on making one.
        type_into(driver, "Name", SIGNER)
        type_into(driver, "Country/Region", "gr")
        type_into(driver, "Password", PASSWORD)
        type_into(driver, "Confirm Password", PASSWORD)
        click(driver, "Save", "Button")
        poll("the new ID", lambda: labelled(driver, SIGNER) or None)
        made = os.path.join(id_folder, SIGNER + ".p12")
        check(os.path.exists(made), f"no {made}")
        click(driver, SIGNER)
        click(driver, "Continue", "Button")
        widget(driver, "Appearance")
        type_into(driver, "Digital ID password", PASSWORD)
        type_into(driver, "Reason", "Approved")
        type_into(driver, "Location", "Athens")
        click(driver, "Sign", "Button")

        poll("the refusal in the dialog", lambda: refusal(driver) or None)
        check(dialog(driver) == "Sign", f"the refusal closed the dialog: {dialog(driver)}")
        check(value_of(driver, "Reason") == "Approved", "the typed reason is gone")
        check(value_of(driver, "Location") == "Athens", "the typed location is gone")
        check(labelled(driver, "Sign", "Button"), "the dialog left its details page")
        save_screenshot(driver, program, "e2e_sign_refusal_kept_dialog.png")
        check(not os.path.exists(signed_copy), "a file was written for a refused signature")
        check(not driver.state()["documents"][0]["dirty"], "the refusal changed the document")

    subprocess.run(["qpdf", "--check", document], check=True, capture_output=True)
    check(os.path.getsize(document) == before, "the document's file changed")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("sign_refusal_kept", ("Xvfb", "qpdf"), True, run))
