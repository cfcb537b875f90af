#!/usr/bin/env python3
"""The Signatures panel's details wrap inside the panel, under Xvfb.

Run by CTest from the repository root: signature_details_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. A certified document's signature shows its Signer, Issued
by and Valid lines within the panel's width rather than cut at its right edge, and its detail
lines in the details' smaller size. Screenshots are saved in the build folder as
e2e_signature_details_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, CORPUS, check, labelled_beside, poll, run_on_xvfb, running_program, save_screenshot,
                            wait_for)  # noqa: E402

SIGNED = os.path.join(CORPUS, "signatures", "pyhanko-certified-docmdp.pdf")


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def detail_rows(driver):
    return [w for w in widgets(driver) if (w.get("label") or "").startswith(
        ("Signer: ", "Issued by: ", "Valid: "))]


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(SIGNED)})
        wait_for(driver, "the page", lambda a: a["pages_on_screen"])
        driver.ok("ui.click", {"label": "Signatures"})
        entry = poll("the signature's row", lambda: next(
            (w for w in widgets(driver) if w.get("role") == "ListItem"
             and (w.get("label") or "").startswith("Rev. ")), None))
        r = entry["rect"]
        driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})
        rows = poll("the signature's details", lambda: len(detail_rows(driver)) == 3 and detail_rows(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_signature_details.png")
        panel = labelled_beside(driver, "Validate all", "Close")[0]
        right = panel["rect"][2] + 4
        cut = [(w["label"], w["rect"]) for w in detail_rows(driver) if w["rect"][2] > right]
        check(not cut, f"detail lines past the panel's edge at {right}: {cut}")
        # One line of details is a line of the 11.5 pt details text, below the panel's 13 pt.
        single = [w for w in widgets(driver) if (w.get("label") or "").startswith(
            ("Signing time: ", "Algorithm: "))]
        check(len(single) == 2, f"the one-line details: {single}")
        tall = [(w["label"], w["rect"][3] - w["rect"][1]) for w in single
                if w["rect"][3] - w["rect"][1] > 12.5]
        check(not tall, f"detail lines in the panel's text size: {tall}")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("signature_details", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
