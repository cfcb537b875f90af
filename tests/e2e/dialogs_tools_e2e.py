#!/usr/bin/env python3
"""The tool dialogs driven through the automation socket under a private X server.

Run by CTest from the repository root: dialogs_tools_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. Counts the words of a tagged file, exports its first page
as a PNG picture (no resolution chunk) into a folder named by the scripted picker, writes an
optimised copy that qpdf accepts, shows the Space Audit, reads the PDF/A dialog of a file that
declares PDF/A-3b and PDF/UA-1, exports all images of a file of nine pictures into a folder
already holding a file of the first picture's name, and exports those of a file with a 100 and
a 400 pixel wide picture leaving out the smaller one. Saves a screenshot of every dialog.
"""

import glob
import os
import shutil
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (click_close, active_document, run_on_xvfb, CORPUS, WAIT, Failure, check,  # noqa: E402
                            click_widget, labelled, poll, running_program, save_screenshot)

TAGGED = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")
PICTURES = os.path.join(CORPUS, "filters", "image-streams-small.pdf")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def open_dialog(driver, value, printed, shown):
    driver.ok("ui.set", {"key": "dialog", "value": value})
    poll(f"the {printed} dialog", lambda: driver.state()["dialog"].startswith(printed))
    poll(f"the {printed} dialog's body", lambda: shown in labels(driver))


def close_dialog(driver, button):
    if button == "Close":
        click_close(driver)
    else:
        driver.ok("ui.click", {"label": button})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)


def pdftotext_words(path):
    try:
        text = subprocess.run(["pdftotext", path, "-"], capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return len(text.decode("utf-8", "replace").split())


def run(program, temp, display):
    work = os.path.join(temp, "work")
    exported = os.path.join(work, "exported")
    os.makedirs(exported)
    document = os.path.join(work, "tagged.pdf")
    shutil.copyfile(TAGGED, document)
    optimized = os.path.join(work, "tagged (optimized).pdf")
    images = os.path.join(work, "images")
    os.makedirs(images)
    # A file of the first picture's name is there already and must be left alone.
    taken = os.path.join(images, "pictures_Page_1_Image_0001.png")
    with open(taken, "wb") as f:
        f.write(b"mine")
    pictures = os.path.join(work, "pictures.pdf")
    shutil.copyfile(PICTURES, pictures)
    mixed = os.path.join(work, "mixed.pdf")
    small, large = os.path.join(work, "small.png"), os.path.join(work, "large.png")
    write_png(small, 100, 100)
    write_png(large, 400, 300)
    subprocess.run(["img2pdf", "-o", mixed, small, large], check=True)
    large_only = os.path.join(work, "large")
    os.makedirs(large_only)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(exported + "\n" + optimized + "\n" + images + "\n" + large_only + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": document})
        poll("the document", lambda: len(driver.state()["documents"]) == 1)

        # Word count: the totals appear by themselves; the word total is close to pdftotext's.
        open_dialog(driver, "word-count", "WordCount", "Current page only")
        poll("the totals", lambda: "Characters without spaces" in labels(driver))
        shown = labels(driver)
        words = int(shown[shown.index("Words") + 1])
        check(words > 0, f"words: {words}")
        expected = pdftotext_words(document)
        if expected is not None:
            check(abs(words - expected) <= max(3, expected // 10), f"{words} words, pdftotext {expected}")
        save_screenshot(driver, program, "e2e_dialog_word_count.png")
        close_dialog(driver, "Close")

        # Export to Image: the first page only, as a PNG file in the picked folder.
        open_dialog(driver, "export-image", "Export", "Resolution")
        driver.ok("ui.click", {"label": "Pages from"})
        save_screenshot(driver, program, "e2e_dialog_export.png")
        close_dialog(driver, "Export")
        # The name is claimed with an empty file first and the picture replaces it when written.
        def exported_png():
            pictures = glob.glob(os.path.join(exported, "*.png"))
            if len(pictures) != 1:
                return False
            with open(pictures[0], "rb") as f:
                return f.read(8) == PNG_SIGNATURE
        poll("the exported picture", exported_png)
        # A page PNG states no resolution: a reader sizes it by its pixels.
        picture = glob.glob(os.path.join(exported, "*.png"))[0]
        chunks = png_chunk_types(picture)
        check(chunks[:1] == ["IHDR"] and "IEND" in chunks and "pHYs" not in chunks,
              f"chunks of the exported page: {chunks}")

        # PDF Optimizer: the audit and back, then an optimised copy that qpdf accepts.
        open_dialog(driver, "optimize", "Optimize", "Merge image fragments")
        save_screenshot(driver, program, "e2e_dialog_optimize.png")
        driver.ok("ui.click", {"label": "Audit space usage…"})
        poll("the Space Audit", lambda: "Document Overhead" in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_space_audit.png")
        driver.ok("ui.click", {"label": "OK"})
        poll("the optimizer again", lambda: "Merge image fragments" in labels(driver))
        close_dialog(driver, "OK")

        # The Optimize dialog always offers to save, smaller or not.
        poll("the optimised copy", lambda: os.path.exists(optimized))
        if os.path.exists(optimized):
            qpdf = subprocess.run(["qpdf", "--check", optimized], capture_output=True)
            check(qpdf.returncode in (0, 3), f"qpdf --check: {qpdf.stdout[-400:]}")

        # PDF/A: what the file declares, then a check against PDF/A-3b.
        open_dialog(driver, "pdfa", "PdfA", "Declared conformance: PDF/A-3b, PDF/UA-1")
        check("Output intent: sRGB IEC61966-2.1" in labels(driver), "no output intent line")
        level = poll("the level list", lambda: labelled(driver, "Conformance level", "ComboBox"))
        click_widget(driver, level[0])
        poll("the level entries", lambda: "PDF/A-3b" in labels(driver))
        driver.ok("ui.click", {"label": "PDF/A-3b"})
        driver.ok("ui.click", {"label": "Verify"})
        poll("the findings", lambda: any(l.startswith("No problems found") for l in labels(driver)))
        save_screenshot(driver, program, "e2e_dialog_pdfa.png")
        close_dialog(driver, "Close")

        # The options dialogs, shown for their screenshots.
        open_dialog(driver, "accessibility-options", "AccessibilityOptions", "Start Checking")
        save_screenshot(driver, program, "e2e_dialog_accessibility.png")
        close_dialog(driver, "Cancel")
        open_dialog(driver, "recognize-text", "RecognizeText", "Downsample to")
        save_screenshot(driver, program, "e2e_dialog_recognize.png")
        close_dialog(driver, "Cancel")

        # Export All Images: each picture once; the two plain JPEGs as stored, the rest as PNG.
        driver.ok("ui.open", {"path": pictures})
        poll("the pictures file", lambda: active_document(driver.state(), "pictures.pdf"))
        open_dialog(driver, "export-all-images", "Export", "Exclude images smaller than")
        # The first export asked for the first page only; the choice is kept between exports.
        driver.ok("ui.click", {"label": "All pages"})
        save_screenshot(driver, program, "e2e_dialog_export_all_images.png")
        close_dialog(driver, "Export")
        # The page export's summary may still show: wait for the one naming this folder.
        notice = poll("the export's summary",
                      lambda: (driver.state().get("notice") or "").endswith(" to " + images) and
                      driver.state()["notice"])
        check(notice == f"Exported 9 images to {images}", f"summary: {notice}")
        save_screenshot(driver, program, "e2e_export_all_images_done.png")
        written = sorted(os.listdir(images))
        check(len(written) == 10, f"files: {written}")
        with open(taken, "rb") as f:
            check(f.read() == b"mine", "the file already there was replaced")
        check("pictures_Page_1_Image_0001 (2).png" in written, f"files: {written}")
        jpegs = [name for name in written if name.endswith(".jpg")]
        check(jpegs == ["pictures_Page_5_Image_0005.jpg", "pictures_Page_8_Image_0008.jpg"],
              f"JPEG files: {jpegs}")
        # The JPEGs are the stored bytes pdfimages hands out.
        oracle = os.path.join(temp, "oracle")
        subprocess.run(["pdfimages", "-all", "-f", "5", "-l", "5", pictures, oracle], check=True)
        with open(os.path.join(images, jpegs[0]), "rb") as ours, \
                open(oracle + "-000.jpg", "rb") as theirs:
            check(ours.read() == theirs.read(), "the JPEG is not the stored one")
        for name in written:
            if name.endswith(".png") and name != os.path.basename(taken):
                with open(os.path.join(images, name), "rb") as f:
                    check(f.read(8) == PNG_SIGNATURE, f"{name} is no PNG")

        # Excluding pictures under 256 pixels leaves the 100-pixel one out of the folder.
        driver.ok("ui.open", {"path": mixed})
        poll("the mixed file", lambda: active_document(driver.state(), "mixed.pdf"))
        open_dialog(driver, "export-all-images", "Export", "Exclude images smaller than")
        driver.ok("ui.click", {"label": "All pages"})
        choose_in_list(driver, "Exclude images smaller than", "256 pixels")
        save_screenshot(driver, program, "e2e_dialog_export_large_images.png")
        close_dialog(driver, "Export")
        notice = poll("the large pictures' summary",
                      lambda: (driver.state().get("notice") or "").endswith(" to " + large_only)
                      and driver.state()["notice"])
        check(notice == f"Exported 1 image to {large_only}", f"summary: {notice}")
        written = os.listdir(large_only)
        check(written == ["mixed_Page_2_Image_0001.png"], f"files: {written}")
        with open(os.path.join(large_only, written[0]), "rb") as f:
            head = f.read(24)
        check(head[:8] == PNG_SIGNATURE and head[16:24] == (400).to_bytes(4, "big") +
              (300).to_bytes(4, "big"), f"{written[0]} is not the 400 x 300 picture")


def png_chunk_types(path):
    """The chunk types of a PNG file, in file order."""
    with open(path, "rb") as f:
        data = f.read()
    types, at = [], len(PNG_SIGNATURE)
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        types.append(data[at + 4:at + 8].decode("latin-1"))
        at += 12 + length
    return types


def write_png(path, width, height):
    """An opaque grey RGB picture."""
    def chunk(kind, data):
        return (len(data).to_bytes(4, "big") + kind + data +
                zlib.crc32(kind + data).to_bytes(4, "big"))
    rows = b"".join(b"\0" + b"\x80" * (3 * width) for _ in range(height))
    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE + chunk(b"IHDR", width.to_bytes(4, "big") + height.to_bytes(4, "big")
                                      + b"\x08\x02\0\0\0")
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def choose_in_list(driver, name, entry):
    """Picks `entry` in the drop-down `name` (the row's label shares the name: the list is the
    one to the right) and waits until the list shows it."""
    box = max(labelled(driver, name), key=lambda w: w["rect"][0])
    click_widget(driver, box)
    listed = poll(f"{entry} in the list",
                  lambda: [w for w in labelled(driver, entry) if w["rect"][1] >= box["rect"][3] - 1])
    click_widget(driver, listed[0])
    poll(f"{entry} chosen", lambda: any(w.get("value") == entry for w in labelled(driver, name)))


def main():
    return run_on_xvfb("dialogs_tools", ("Xvfb", "img2pdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
