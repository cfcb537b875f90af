#!/usr/bin/env python3
"""The Export to Image dialog's choices reach the files it writes, under a private X server.

Run by CTest from the repository root: export_options_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, ImageMagick's identify or the shared corpus is missing. On an 11-page US Letter document:
300 pixels/inch as JPEG of the even pages gives pages 2, 4, …, 10 as 2550 × 3300 JPEG files at
quality 85; then 72 pixels/inch as TIFF of all pages gives eleven 612 × 792 TIFF files, the
choices of the first export kept as the next one's start; pages 2 to 3 typed into the page range
row give those two pages only; a page 14,000 points long exported the same way over all pages is
drawn 8192 pixels long, and the message says at what resolution. Each file is read by identify.
Screenshots go to the build folder as e2e_export_options_*.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (typed_page, CORPUS, check, click_widget, labelled, notice, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot)

DOCUMENT = os.path.join(CORPUS, "pages", "page-labels-11.pdf")


def choose_from(driver, combo, entry):
    """Opens the drop-down and clicks the entry listed under it, until the drop-down shows it."""
    def chosen():
        if any(w.get("value") == entry for w in labelled(driver, combo, "ComboBox")):
            return True
        box = labelled(driver, combo, "ComboBox")
        if not box:
            return False
        listed = [w for w in labelled(driver, entry) if w["rect"][1] >= box[0]["rect"][3] - 1]
        click_widget(driver, listed[0] if listed else box[0])
        return False
    poll(f"{entry} shown in {combo}", chosen)


def identified(path):
    """Format, width, height and JPEG quality as identify reads them."""
    out = subprocess.run(["identify", "-format", "%m %w %h %Q", path], check=True,
                         capture_output=True, text=True).stdout.split()
    return out[0], int(out[1]), int(out[2]), int(out[3])


def pages_from(first, last):
    """Chooses "Pages from" in the page range row and types the span."""
    def choose(driver):
        driver.ok("ui.click", {"label": "Pages from"})
        poll("the page fields on", lambda: [w.get("enabled") for w in
                                            labelled(driver, "From page", "Slider")] == [True])
        typed_page(driver, "From page", first)
        typed_page(driver, "To page", last)
        row = [labelled(driver, name, role)[0]["rect"] for name, role in
               (("Pages from", "RadioButton"), ("To page", "Slider"), ("Subset", "ComboBox"))]
        check(all(abs((r[1] + r[3]) / 2 - (row[0][1] + row[0][3]) / 2) <= 1 for r in row),
              f"the range and its subset on one line: {row}")
    return choose


def all_pages(driver):
    driver.ok("ui.click", {"label": "All pages"})
    poll("the page fields off", lambda: [w.get("enabled") for w in
                                         labelled(driver, "From page", "Slider")] == [False])


def export_images(driver, program, folder, screenshot, choices, pages=None):
    driver.ok("ui.set", {"key": "dialog", "value": "export-image"})
    poll("the Export to Image dialog", lambda: labelled(driver, "Export to Image"))
    for combo, entry in choices:
        choose_from(driver, combo, entry)
    if pages:
        pages(driver)
    save_screenshot(driver, program, screenshot)
    driver.ok("ui.click", {"label": "Export"})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)
    def summary():
        # Read once, and only this export's summary: it names the folder chosen for it.
        text = notice(driver)
        return text if text.startswith("Exported ") and text.endswith(folder) else None

    return poll("the export's message", summary, 120)


def write_strip_pdf(path):
    """One blank page 500 points wide and 14,000 long: longer than 8192 pixels even at 72 dpi."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 14000] >>"]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1,
                                                                               xref)
    with open(path, "wb") as f:
        f.write(out)


def run(program, temp, display):
    first = os.path.join(temp, "first")
    second = os.path.join(temp, "second")
    third = os.path.join(temp, "third")
    span = os.path.join(temp, "span")
    os.makedirs(first)
    os.makedirs(second)
    os.makedirs(third)
    os.makedirs(span)
    strip = os.path.join(temp, "strip.pdf")
    write_strip_pdf(strip)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(first + "\n" + second + "\n" + span + "\n" + third + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": DOCUMENT})
        poll("the document", lambda: driver.state()["documents"])

        message = export_images(driver, program, first, "e2e_export_options_jpeg.png",
                                [("Resolution", "300 pixels/inch"), ("Format", "JPEG"),
                                 ("Subset", "Even pages only")])
        check(message == f"Exported 5 images to {first}", f"the message: {message!r}")
        names = sorted(os.listdir(first))
        check(names == sorted(f"page-labels-11_page_{n}.jpg" for n in (2, 4, 6, 8, 10)),
              f"the JPEG files: {names}")
        for name in names:
            got = identified(os.path.join(first, name))
            check(got == ("JPEG", 2550, 3300, 85), f"{name}: {got}")

        # The subset chosen last time is where the dialog starts again.
        message = export_images(driver, program, second, "e2e_export_options_tiff.png",
                                [("Resolution", "72 pixels/inch"), ("Format", "TIFF"),
                                 ("Subset", "All pages in range")])
        check(message == f"Exported 11 images to {second}", f"the message: {message!r}")
        names = sorted(os.listdir(second))
        check(len(names) == 11 and all(n.endswith(".tif") for n in names), f"the TIFFs: {names}")
        for name in names:
            got = identified(os.path.join(second, name))[:3]
            check(got == ("TIFF", 612, 792), f"{name}: {got}")

        # A span typed into the page range row: those pages, no others.
        message = export_images(driver, program, span, "e2e_export_options_range.png", [],
                                pages_from(2, 3))
        check(message == f"Exported 2 images to {span}", f"the message: {message!r}")
        names = sorted(os.listdir(span))
        check(names == ["page-labels-11_page_2.tif", "page-labels-11_page_3.tif"],
              f"the span's files: {names}")
        for name in names:
            got = identified(os.path.join(span, name))[:3]
            check(got == ("TIFF", 612, 792), f"{name}: {got}")

        # A page too long for its pictures to be drawn at the asked resolution says so.
        driver.ok("ui.open", {"path": strip})
        poll("the strip", lambda: len(driver.state()["documents"]) == 2)
        message = export_images(driver, program, third, "e2e_export_options_strip.png", [],
                                all_pages)
        check(message == "Exported 1 image (1 at 42 dpi, the largest size they can be drawn at) "
              f"to {third}", f"the message: {message!r}")
        got = identified(os.path.join(third, "strip_page_1.tif"))[:3]
        check(got == ("TIFF", 293, 8192), f"the strip's picture: {got}")

        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


def main():
    return run_on_xvfb("export_options", ("Xvfb", "identify"), True, run)


if __name__ == "__main__":
    sys.exit(main())
