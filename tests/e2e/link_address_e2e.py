#!/usr/bin/env python3
"""The link dialog's web address as typed and pasted, and a link whose address holds a space,
under Xvfb.

Run by CTest from the repository root: link_address_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. On a copy of tagged/pdfua-and-pdfa.pdf a link is drawn
with the link tool. A whole address typed after the field's "https://" shows once in the field
(not "https://https://…"), also while it is being typed; an address typed with spaces around it
is taken; one holding a space is refused in the dialog with the reason, OK greyed. The link
made with the address pasted with spaces is saved (qpdf --json reads its URI back, trimmed).
A document's own link whose address holds a space is refused on a click with the reason on the
status line, and "Open link" is never offered. Screenshots are saved in the build folder as
e2e_link_address_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, labelled, notice, poll,  # noqa: E402
                            page_to_screen, run_on_xvfb, running_program, save_screenshot,
                            settled_page, CORPUS)

DOCUMENT = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")
SPACE_REASON = "A web address can't hold a space: write it as %20."


def point_on(rect, fx, fy):
    return [rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])]


def address_field(driver):
    found = [w for w in driver.ok("ui.inspect", {"query": "Web address", "role": "TextInput"})
             ["widgets"] if w.get("label") == "Web address"]
    return found[0] if found else None


def ok_enabled(driver):
    return any(w.get("enabled", True) for w in labelled(driver, "OK", "Button"))


def retype(driver, text):
    """The field emptied and `text` typed into it, key by key, as a user types."""
    driver.ok("ui.focus", {"label": "Web address"})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.key", {"key": "Delete"})
    poll("the emptied field", lambda: address_field(driver)["value"] == "")
    driver.ok("ui.type", {"text": text})


def saved_uris(path):
    listed = subprocess.run(["qpdf", "--json=1", "--json-key=objects", path], check=True,
                            capture_output=True, text=True).stdout
    found = []

    def walk(value):
        if isinstance(value, dict):
            if value.get("/S") == "/URI":
                found.append(value["/URI"])
            for inner in value.values():
                walk(inner)
    for value in json.loads(listed)["objects"].values():
        walk(value)
    return found


def spaced_link_pdf(path, address):
    """One page with one link over (100 600 300 650) whose URI action opens `address`."""
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        f"<< /Type /Annot /Subtype /Link /Rect [100 600 300 650] /Border [0 0 0] "
        f"/A << /S /URI /URI ({address}) >> >>",
    ]
    out = b"%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as f:
        f.write(out)


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "linked.pdf")
    shutil.copyfile(DOCUMENT, path)
    os.chmod(path, 0o644)
    spaced = os.path.join(work, "spaced.pdf")
    spaced_link_pdf(spaced, "https://example.org/annual report.pdf")
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        poll("the settled page", lambda: settled_page(driver))
        choose_tool(driver, "edit.link", "link")
        page = active(driver)["pages_on_screen"][0]["rect"]
        driver.ok("ui.drag", {"from": point_on(page, 0.2, 0.4), "to": point_on(page, 0.6, 0.5)})
        poll("the link dialog", lambda: address_field(driver))

        # After the preset, as a user who clicks at its end and types the whole address.
        driver.ok("ui.focus", {"label": "Web address"})
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": "https://example.org/rep"})
        poll("the address typed so far", lambda: address_field(driver)["value"].endswith("/rep"))
        shown = address_field(driver)["value"]
        check(shown == "https://example.org/rep", f"the field shows {shown!r} while typing")
        save_screenshot(driver, program, "e2e_link_address_typed.png")

        retype(driver, "https://example.org/a b")
        poll("the refusal of the space", lambda: labelled(driver, SPACE_REASON))
        check(not ok_enabled(driver), "OK takes an address holding a space")
        save_screenshot(driver, program, "e2e_link_address_space.png")

        retype(driver, "  https://example.org/report  ")
        poll("the address taken", lambda: ok_enabled(driver))
        check(not labelled(driver, SPACE_REASON), "the spaces around the address are refused")
        driver.ok("ui.click", {"label": "OK"})
        poll("the dialog to close", lambda: driver.state()["dialog"] is None)
        choose_tool(driver, None, "select")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

        driver.ok("ui.open", {"path": spaced})
        poll("the second document", lambda: len(driver.state()["documents"]) == 2)
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        at = page_to_screen(page, 200, 625)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        poll("the refusal", lambda: "holds a space" in (notice(driver) or ""))
        check(not labelled(driver, "Open link"), "a link holding a space is offered")
        save_screenshot(driver, program, "e2e_link_address_refused.png")

    subprocess.run(["qpdf", "--check", path], check=True, capture_output=True)
    uris = saved_uris(path)
    check(uris == ["u:https://example.org/report"] or uris == ["https://example.org/report"],
          f"the saved links open {uris}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("link_address", ("Xvfb", "qpdf"), True, run))
