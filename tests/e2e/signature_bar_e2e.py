#!/usr/bin/env python3
"""The signature bar above a signed document, driven through the automation socket under a
private X server.

Run by CTest from the repository root: signature_bar_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. A copy of signatures/pyhanko-certified-docmdp.pdf (a
certified document whose signer nobody here trusts) shows the signatures' verdict instead of the
notes bar about its form field; the bar's "Signature panel" button brings the Signatures panel
forward. The unsigned copy of signatures/pyhanko-unsigned-field.pdf shows the notes bar and no
signature bar. Screenshots of both.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, Failure, click_widget, CORPUS, labelled, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page)

CERTIFIED = os.path.join(CORPUS, "signatures", "pyhanko-certified-docmdp.pdf")
UNSIGNED = os.path.join(CORPUS, "signatures", "pyhanko-unsigned-field.pdf")
PROBLEMS = "At least one signature has problems."
FIELD_NOTE = "This document contains 1 interactive form fields."


def copy(temp, source):
    target = os.path.join(temp, os.path.basename(source))
    shutil.copyfile(source, target)
    os.chmod(target, 0o644)
    return target


def run(program, temp, display):
    certified = copy(temp, CERTIFIED)
    unsigned = copy(temp, UNSIGNED)
    with running_program(program, temp, display) as (app, driver):
        try:
            bars(program, driver, certified, unsigned)
        except Failure:
            save_screenshot(driver, program, "e2e_signature_bar_failed.png")
            raise
        driver.ok("ui.quit")
        check(app.wait() == 0, "the program did not end cleanly")


def bars(program, driver, certified, unsigned):
    driver.ok("ui.open", {"path": unsigned})
    poll("the unsigned page", lambda: settled_page(driver))
    poll("the notes bar", lambda: labelled(driver, FIELD_NOTE))
    check(not labelled(driver, "Signature panel", "Button"), "a signature bar without a signature")
    save_screenshot(driver, program, "e2e_signature_bar_unsigned.png")

    driver.ok("ui.open", {"path": certified})
    poll("the certified page", lambda: settled_page(driver))
    # Validation runs after the opening: the verdict replaces the notes bar once it is known.
    poll("the signature bar", lambda: labelled(driver, PROBLEMS))
    check(not labelled(driver, FIELD_NOTE), "the notes bar beside the signature bar")
    button = poll("the panel button", lambda: labelled(driver, "Signature panel", "Button"))[0]
    save_screenshot(driver, program, "e2e_signature_bar_certified.png")
    click_widget(driver, button)
    poll("the Signatures panel", lambda: driver.state().get("right_panel") == "Signatures")
    save_screenshot(driver, program, "e2e_signature_bar_panel.png")


def main():
    return run_on_xvfb("signature_bar", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
