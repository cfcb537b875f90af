#!/usr/bin/env python3
"""Signing from the window, driven through the automation socket under a private X server.

Run by CTest from the repository root: sign_dialog_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
pdfsig, qpdf, certutil, pk12util or the shared corpus is missing. A throw-away certificate
database in the program's home holds the corpus signer. A click on the empty field Sig1 of a copy
of signatures/pyhanko-unsigned-field.pdf opens the Sign dialog, which lists the database's
identity; the digital-ID file of the same signer is added by the scripted picker and signs the
field with a reason into a file of its own: pdfsig validates it, qpdf accepts it, Undo has
nothing; the signature bar replaces the notes bar, and a click on the signed field shows its
signature in the Signatures panel; its signed version opens in a marked tab. Then a box drawn with the signing tool is signed with the database's identity. A new
self-signed ID is written 0600 in a 0700 "Digital IDs" folder. Screenshots of every page.
"""

import os
import shutil
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (undo_step, answer_unsaved_prompts, check, Failure, click_widget, choose_tool,  # noqa: E402
                            CORPUS, labelled, page_to_screen, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page)

UNSIGNED = os.path.join(CORPUS, "signatures", "pyhanko-unsigned-field.pdf")
PAGE = (300.0, 144.0)
SIGNER = os.path.abspath(os.path.join(CORPUS, "signatures", "pki", "testing-ca", "interm",
                                      "signer1-long.pfx"))


def make_database(home):
    folder = os.path.join(home, ".pki", "nssdb")
    os.makedirs(folder)
    subprocess.run(["certutil", "-N", "-d", "sql:" + folder, "--empty-password"], check=True,
                   capture_output=True)
    subprocess.run(["pk12util", "-i", SIGNER, "-d", "sql:" + folder, "-W", ""], check=True,
                   capture_output=True)


def widget(driver, text, role=None, index=0):
    found = poll(f"the widget {text!r}", lambda: labelled(driver, text, role)[index:] or None)
    return found[0]


def click(driver, text, role=None, index=0):
    """Clicks the widget once it stays put: a dialog that changed its page grows and centres
    itself again over a frame or two."""
    def settled():
        first = widget(driver, text, role, index)["rect"]
        time.sleep(0.15)
        again = widget(driver, text, role, index)
        return again if again["rect"] == first else None
    click_widget(driver, poll(f"the settled widget {text!r}", settled))


def type_into(driver, label, text):
    click(driver, label, "TextInput")
    driver.ok("ui.type", {"text": text})


def dialog(driver):
    return driver.state().get("dialog")


def active_name(driver):
    return next((d["name"] for d in driver.state()["documents"] if d["active"]), None)


def pdfsig(path):
    return subprocess.run(["pdfsig", path], capture_output=True, text=True).stdout


def check_signed(path, signatures):
    report = pdfsig(path)
    check(report.count("Signature is Valid") == signatures, f"pdfsig {path}:\n{report}")
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check {path}: {checked.stdout} {checked.stderr}")


def sign_with(driver, program, row_index, shot, reason=None):
    """On the chooser: picks the row, continues and signs; the picker gives the file."""
    click(driver, "Alice", index=row_index)
    click(driver, "Continue", "Button")
    widget(driver, "Digital ID password", "TextInput")
    widget(driver, "Appearance")  # the field and the box both show one
    if reason:
        type_into(driver, "Reason", reason)
    save_screenshot(driver, program, shot)
    click(driver, "Sign", "Button")
    return poll("the signed copy", lambda: (driver.state().get("notice") or "")
                .startswith("Signed and saved to") and driver.state())


def run(program, temp, display):
    home = os.path.join(temp, "home")
    make_database(home)
    document = os.path.join(temp, "unsigned.pdf")
    shutil.copyfile(UNSIGNED, document)
    os.chmod(document, 0o644)
    field_copy = os.path.join(temp, "field_signed.pdf")
    box_copy = os.path.join(temp, "box_signed.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(f"{SIGNER}\n{field_copy}\n{box_copy}\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        try:
            signed_in_window(program, driver, document, field_copy, box_copy, temp)
        except Failure:
            save_screenshot(driver, program, "e2e_sign_failed.png")
            raise
        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def signed_in_window(program, driver, document, field_copy, box_copy, temp):
    driver.ok("ui.open", {"path": document})
    page = poll("the settled page", lambda: settled_page(driver))["rect"]
    at = page_to_screen(page, 150, 40, PAGE)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the Sign dialog", lambda: dialog(driver) == "Sign" or None)
    # The database's identity is listed; a file is added from the configuration page.
    widget(driver, "Alice")
    save_screenshot(driver, program, "e2e_sign_choose.png")
    click(driver, "Configure New Digital ID", "Button")
    click(driver, "Use a Digital ID from a file")
    click(driver, "Browse\u2026", "Button")
    poll("the picked file", lambda: widget(driver, "File (.p12, .pfx)", "TextInput")
         .get("value") == SIGNER or None)
    save_screenshot(driver, program, "e2e_sign_configure_file.png")
    click(driver, "Continue", "Button")
    poll("both IDs", lambda: len(labelled(driver, "Alice")) == 2 or None)
    # The added file is listed after the database's identity.
    state = sign_with(driver, program, 1, "e2e_sign_details_field.png", "Approved")
    check(dialog(driver) is None, f"the dialog stayed open: {dialog(driver)}")
    check_signed(field_copy, 1)
    doc = state["documents"][0]
    check(doc["path"] == field_copy, f"the tab shows {doc['path']}")
    left = undo_step(driver)
    check(left is None, f"Undo still has {left}")
    with open(field_copy, "rb") as f:
        check(b"/Reason (Approved)" in f.read(), "the signature has no reason")
    poll("the signed page", lambda: settled_page(driver))
    # The signed file's bar gives the signatures' verdict in place of the note on its field.
    widget(driver, "At least one signature has problems.")
    check(not labelled(driver, "This document contains 1 interactive form fields."),
          "the notes bar beside the signature bar")
    save_screenshot(driver, program, "e2e_sign_field_signed.png")

    # A click on the signed field shows its signature in the panel instead of signing again; the
    # entry is of unknown validity until the root is trusted in the viewer.
    widget(driver, "Rev. 3: Signed by Alice")  # the field is known as signed
    page = poll("the settled signed page", lambda: settled_page(driver))["rect"]
    at = page_to_screen(page, 150, 40, PAGE)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    poll("the Signatures panel", lambda: driver.state().get("right_panel") == "Signatures" or None)
    widget(driver, "Signature validity is UNKNOWN:")
    check(dialog(driver) is None, f"a click on the signed field opened {dialog(driver)}")
    save_screenshot(driver, program, "e2e_sign_panel_unknown.png")
    click(driver, "Show certificate\u2026", "Button")
    poll("the viewer", lambda: dialog(driver) == "CertificateViewer" or None)
    click(driver, "Details", "Button")
    save_screenshot(driver, program, "e2e_sign_viewer_details.png")
    click(driver, "Root CA")
    click(driver, "Trust", "Button")
    click(driver, "Add to Trusted Certificates", "Button")
    widget(driver, "This certificate is in your list of trusted certificates.")
    save_screenshot(driver, program, "e2e_sign_viewer_trust.png")
    click(driver, "OK", "Button")
    widget(driver, "Signature is valid:")
    widget(driver, "Signed and all signatures are valid.")
    save_screenshot(driver, program, "e2e_sign_panel_valid.png")

    # The signed version in a tab of its own, marked as a snapshot; closing it goes back.
    click(driver, "View signed version", "Button")
    poll("the signed version's tab",
         lambda: active_name(driver) == "field_signed (signed version).pdf" or None)
    poll("the signed version's page", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_sign_signed_version.png")
    driver.ok("ui.command", {"id": "file.close"})
    poll("the signed file's tab", lambda: active_name(driver) == "field_signed.pdf" or None)

    # A box drawn with the signing tool, signed with the database's identity: listed again at
    # this opening, it now follows the file.
    choose_tool(driver, "sign.digital", "sign")
    page = poll("the settled page", lambda: settled_page(driver))["rect"]
    driver.ok("ui.drag", {"from": page_to_screen(page, 20, 136, PAGE),
                          "to": page_to_screen(page, 280, 80, PAGE)})
    poll("the Sign dialog for the box", lambda: dialog(driver) == "Sign" or None)
    sign_with(driver, program, 1, "e2e_sign_details_box.png")
    check_signed(box_copy, 2)
    poll("the page with both", lambda: settled_page(driver))
    save_screenshot(driver, program, "e2e_sign_box_signed.png")

    # A new self-signed ID, refused first for its short password.
    driver.ok("ui.command", {"id": "sign.certify_invisible"})
    poll("the certify dialog", lambda: dialog(driver) == "Sign" or None)
    click(driver, "Configure New Digital ID", "Button")
    type_into(driver, "Name", "Ann Lee")
    type_into(driver, "Country/Region", "bex")
    type_into(driver, "Password", "short")
    click(driver, "Save", "Button")
    widget(driver, "The password must have at least 8 characters.")
    save_screenshot(driver, program, "e2e_sign_configure_new.png")
    type_into(driver, "Password", "-enough")
    type_into(driver, "Confirm Password", "short-enough")
    click(driver, "Save", "Button")
    poll("the new ID", lambda: labelled(driver, "Ann Lee") or None)
    folder = os.path.join(temp, "state", "Folionix", "Digital IDs")
    made = os.path.join(folder, "Ann Lee.p12")
    check(os.path.exists(made), f"no {made}: {os.listdir(temp)}")
    check(stat.S_IMODE(os.stat(made).st_mode) == 0o600, "the key file is not 0600")
    check(stat.S_IMODE(os.stat(folder).st_mode) == 0o700, "the folder is not 0700")
    info = subprocess.run(["openssl", "pkcs12", "-info", "-nokeys", "-passin",
                           "pass:short-enough", "-in", made], capture_output=True, text=True)
    check("CN = Ann Lee" in info.stdout and "C = BE" in info.stdout,
          f"openssl pkcs12: {info.stdout} {info.stderr}")
    click(driver, "Continue", "Button")
    widget(driver, "Permitted actions after certifying")
    save_screenshot(driver, program, "e2e_sign_details_certify.png")
    click(driver, "Cancel", "Button")
    poll("the closed dialog", lambda: dialog(driver) is None or None)


def main():
    return run_on_xvfb("sign_dialog", ("Xvfb", "pdfsig", "qpdf", "certutil", "pk12util", "openssl"),
                   True, run)


if __name__ == "__main__":
    sys.exit(main())
