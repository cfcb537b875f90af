#!/usr/bin/env python3
"""Attachments and linked PDFs driven through the automation socket under a private X server.

Run by CTest from the repository root: files2_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf
or the shared corpus is missing. Opens a document whose page is one link to a PDF in another
folder and clicks it (the program asks first; Cancel opens nothing, Allow opens it), attaches a
file through the scripted picker, saves the document as a new file and checks it with qpdf;
screenshots of each prompt are saved in the build folder.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, running_program,  # noqa: E402
                            run_on_xvfb, save_screenshot, settled_page)

TARGET = os.path.join(CORPUS, "pages", "boxes.pdf")


def write_linking_pdf(raw_path, fixed_path, target):
    """A one-page PDF whose whole page is a go-to-remote link to `target`; qpdf writes its xref."""
    escaped = target.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 612 792] /Border [0 0 0]"
        f" /A << /S /GoToR /F ({escaped}) /D [0 /Fit] >> >>",
    ]
    body = "%PDF-1.7\n"
    for number, text in enumerate(objects, start=1):
        body += f"{number} 0 obj\n{text}\nendobj\n"
    body += "trailer\n<< /Root 1 0 R /Size 5 >>\n%%EOF\n"
    with open(raw_path, "w") as f:
        f.write(body)
    # qpdf rebuilds the missing cross-reference table; exit code 3 means "warnings".
    done = subprocess.run(["qpdf", raw_path, fixed_path], capture_output=True)
    check(done.returncode in (0, 3), f"qpdf could not write the linking file: {done.stderr}")


def documents(driver):
    return driver.state()["documents"]


def active(driver):
    shown = [d for d in documents(driver) if d["active"]]
    return shown[0] if shown else None


def prompt_shown(driver, label):
    return driver.ok("ui.inspect", {"query": label})["count"] >= 1


def body(program, temp, display):
    work = os.path.join(temp, "work")
    other = os.path.join(temp, "elsewhere")
    os.makedirs(work)
    os.makedirs(other)
    target = os.path.join(other, "target.pdf")
    with open(TARGET, "rb") as src, open(target, "wb") as dst:
        dst.write(src.read())
    holder = os.path.join(work, "holder.pdf")
    write_linking_pdf(os.path.join(temp, "raw.pdf"), holder, target)
    attached = os.path.join(work, "notes.txt")
    with open(attached, "w") as f:
        f.write("attached notes\n")
    saved = os.path.join(work, "with attachment.pdf")
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(attached + "\n" + saved + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": holder})
        poll("the holder tab", lambda: active(driver) and active(driver)["name"] == "holder.pdf")
        page = poll("the settled page", lambda: settled_page(driver))["rect"]
        centre = [(page[0] + page[2]) / 2, (page[1] + page[3]) / 2]

        # A link to a PDF outside the document's folder asks first.
        driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
        poll("the linked-PDF question", lambda: prompt_shown(driver, "Allow"))
        save_screenshot(driver, program, "e2e_files2_linked_pdf.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the question gone", lambda: not prompt_shown(driver, "Allow"))
        check(len(documents(driver)) == 1, "Cancel opens nothing")
        driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
        poll("the question again", lambda: prompt_shown(driver, "Allow"))
        driver.ok("ui.click", {"label": "Allow"})
        poll("the linked tab", lambda: active(driver) and active(driver)["name"] == "target.pdf")

        # Attach a file to the holder through the picker, then save it as a new file.
        driver.ok("ui.open", {"path": holder})
        poll("the holder shown", lambda: active(driver)["name"] == "holder.pdf")
        # The tool is taken first; the click on the page says where the file goes.
        driver.ok("ui.command", {"id": "comment.attach"})
        poll("the attach tool", lambda: driver.state().get("quick_tool") == "attach")
        driver.ok("ui.click", {"x": centre[0], "y": centre[1]})
        poll("the attachment", lambda: active(driver)["dirty"])
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_files2_attached.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: active(driver)["name"] == "with attachment.pdf")
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode == 0,
              "qpdf --check of the saved copy")
        with open(saved, "rb") as f:
            data = f.read()
        check(b"/FileAttachment" in data and b"/EmbeddedFile" in data,
              "the saved copy carries the attached file")

        quit_reply = driver.ok("ui.quit")
        check(quit_reply["quitting"], f"ui.quit: {quit_reply}")
        app.wait(timeout=30)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("files2", ("Xvfb", "qpdf"), True, body))
