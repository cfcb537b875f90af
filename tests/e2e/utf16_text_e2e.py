#!/usr/bin/env python3
"""Text strings written as little-endian UTF-16 behind their byte-order mark, shown in the
window's panels, driven through the automation socket under a private X server.

Run by CTest from the repository root: utf16_text_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
qpdf or the shared corpus is missing. Opens a file whose layer names, bookmark titles and page
label prefix are UTF-16LE and checks the names in the Layers and Bookmarks panels and the page
label in the page-number box against qpdf's reading of the same strings. Saves a screenshot of
each panel, drawn with the installed fallback faces.
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, poll, running_program,  # noqa: E402
                            save_screenshot)

DOCUMENT = os.path.join(CORPUS, "tagged", "utf16le-test.pdf")
ROMAN = ["i", "ii", "iii", "iv", "v"]


def qpdf_strings(path):
    """The layer names, bookmark titles and first page label as qpdf decodes them."""
    data = json.loads(subprocess.run(["qpdf", "--json=2", path], capture_output=True, text=True,
                                     check=True).stdout)
    objects = data["qpdf"][1]
    catalog = next(v["value"] for v in objects.values()
                   if isinstance(v.get("value"), dict) and v["value"].get("/Type") == "/Catalog")

    def value(ref):
        return objects[f"obj:{ref}"]["value"]

    def text(s):
        check(s.startswith("u:"), f"qpdf did not read {s} as text")
        return s[2:]

    layers = [text(value(ref)["/Name"]) for ref in value(catalog["/OCProperties"])["/OCGs"]] \
        if isinstance(catalog["/OCProperties"], str) else \
        [text(value(ref)["/Name"]) for ref in catalog["/OCProperties"]["/OCGs"]]
    titles, item = [], value(catalog["/Outlines"])["/First"]
    while item:
        node = value(item)
        titles.append(text(node["/Title"]))
        item = node.get("/Next")
    labels = json.loads(subprocess.run(["qpdf", "--json", "--json-key=pagelabels", path],
                                       capture_output=True, text=True, check=True).stdout)
    first = labels["pagelabels"][0]["label"]
    check(first.get("/S") == "/r", f"page label style {first}")
    return layers, titles, text(first["/P"]) + ROMAN[first.get("/St", 1) - 1]


def labels(driver):
    return {w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]}


def values(driver):
    return {w.get("value") for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]}


def run(program, temp, display):
    layers, titles, page_label = qpdf_strings(DOCUMENT)
    check(layers and titles and all(ord(c) > 0x2000 for c in layers[0]),
          f"the file's strings as qpdf reads them: {layers} {titles}")
    # With the installed faces, so the screenshots show the names' signs and ideographs.
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.open", {"path": DOCUMENT})
        poll("the document", lambda: driver.state()["documents"])

        driver.ok("ui.set", {"key": "panel", "value": "layers"})
        shown = poll("the layer rows", lambda: labels(driver) if any(
            layer in label for label in labels(driver) for layer in layers) else None)
        save_screenshot(driver, program, "e2e_utf16_layers.png")
        for layer in layers:
            check(any(layer in label for label in shown), f"layer {layer!r} not shown")

        driver.ok("ui.set", {"key": "panel", "value": "bookmarks"})
        shown = poll("the bookmark rows", lambda: labels(driver) if any(
            title in label for label in labels(driver) for title in titles) else None)
        save_screenshot(driver, program, "e2e_utf16_bookmarks.png")
        for title in titles:
            check(any(title in label for label in shown), f"bookmark {title!r} not shown")

        poll(f"the page label {page_label!r}", lambda: page_label in values(driver))

        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


def main():
    return run_on_xvfb("utf16_text", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
