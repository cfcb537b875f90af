#!/usr/bin/env python3
"""Find text and redact over a file that hides the term everywhere, driven through the automation
socket under a private X server.

Run by CTest from the repository root: redact_leftovers_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, an outside reader or pikepdf is missing. Marks every occurrence of the term on the page,
the ones broken at a line end, by kerning and over two text objects among them; applies the
marks (one over a text field on a second page), after which Remove hidden information opens on its own, naming where the term is still
found with those rows checked; removes them and saves. pdftotext, mutool, every decoded stream of
qpdf --qdf and pikepdf (metadata, outline, annotations, attachments, layers) then find the term
nowhere, while the rest of the page's text stays.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import pikepdf
except ImportError:
    # The Debian package serves the system interpreter; CTest may have found another one.
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    print("pikepdf is missing", file=sys.stderr)
    sys.exit(77)

from automation_e2e import (run_on_xvfb, check, poll, running_program,
                            save_screenshot)  # noqa: E402
from hidden_term_file import make  # noqa: E402

TERM = "SpiderMonkey"
PLACES = "The redacted text is still in: Metadata, File attachments, Comments and markups, " \
         "Hidden layers, Bookmarks."


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def labels(driver):
    return [w.get("label", "") for w in widgets(driver)]


def widget(driver, label, role):
    for w in widgets(driver):
        if w.get("role") == role and w.get("label") == label:
            return w
    return None


def documents(driver):
    return driver.state()["documents"]


def output(*args):
    return subprocess.run(args, check=False, capture_output=True).stdout.decode("utf-8", "replace")


def joined(text):
    """The text as a reader joins it: line-end hyphens and line breaks taken out."""
    return text.replace("-\n", "").replace("\n", " ")


def check_term_gone(path):
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode in (0, 3),
          "qpdf rejects the saved file")
    text = output("pdftotext", path, "-")
    check(TERM not in joined(text), f"pdftotext still reads the term: {text!r}")
    check("and more words follow" in text and "Kerned" in text and "end." in text,
          f"text beside the marks went too: {text!r}")
    drawn = output("mutool", "draw", "-q", "-F", "txt", "-o", "-", path)
    check(TERM not in joined(drawn) and "derMonkey" not in drawn, f"mutool still reads it: {drawn!r}")
    streams = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, "-"],
                             capture_output=True).stdout
    for piece in (TERM, "Spi-", "derMonkey", "Layer text"):
        check(piece.encode() not in streams, f"a decoded stream still holds {piece!r}")
    with pikepdf.open(path) as pdf:
        info = {str(k): str(v) for k, v in pdf.docinfo.items()}
        check(not any(TERM in v for v in info.values()), f"Info: {info}")
        check("/Metadata" not in pdf.Root, "the XMP packet stayed")
        with pdf.open_outline() as outline:
            check(not outline.root, f"bookmarks: {[i.title for i in outline.root]}")
        annots = [a for p in pdf.pages for a in p.get("/Annots", [])]
        check(not annots, f"annotations: {annots}")
        check(len(pdf.attachments) == 0, f"attachments: {list(pdf.attachments)}")
        layers = pdf.Root.get("/OCProperties")
        off = [] if layers is None else list(layers.get("/D", {}).get("/OFF", []))
        check(not off, f"hidden layers stayed: {off}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    source = os.path.join(work, "hidden-term.pdf")
    # A second page's text field also reads the term: the redaction that removes it renumbers
    # the file's objects, and the hidden layer must still be found and named.
    make(source, TERM, field=True)
    saved = os.path.join(work, "redacted.pdf")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(saved + "\n")

    with running_program(program, temp, display,
                         FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": source})
        poll("the document", lambda: len(documents(driver)) == 1)

        driver.ok("ui.command", {"id": "redact.search"})
        field = poll("the phrase field", lambda: widget(driver, "Text to find", "TextInput"))
        driver.ok("ui.focus", {"id": field["id"]})
        driver.ok("ui.type", {"text": TERM})
        poll("the typed phrase",
             lambda: (widget(driver, "Text to find", "TextInput") or {}).get("value") == TERM)
        driver.ok("ui.click", {"label": "Mark all"})
        # Whole, broken at the line end, kerned, over two text objects and in the field; the
        # hidden layer's copy is not on the page as shown.
        poll("the result line", lambda: "5 matches marked for redaction." in labels(driver))
        save_screenshot(driver, program, "e2e_redact_leftovers_marked.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the search to close", lambda: driver.state()["dialog"] is None)

        driver.ok("ui.command", {"id": "redact.apply"})
        poll("the Apply dialog", lambda: driver.state()["dialog"] == "RedactApply")
        driver.ok("ui.click", {"label": "Apply"})
        poll("Remove hidden information, opened by applying",
             lambda: driver.state()["dialog"] == "RemoveHidden")
        poll("where the term remains", lambda: PLACES in labels(driver))
        checked = {w.get("label"): w.get("toggled") for w in widgets(driver)
                   if w.get("role") == "CheckBox"}
        save_screenshot(driver, program, "e2e_redact_leftovers_remove_hidden.png")
        for row in ("Metadata", "File attachments", "Comments and markups", "Hidden layers",
                    "Bookmarks"):
            check(checked.get(row) == "true", f"{row} unchecked: {checked}")
        driver.ok("ui.click", {"label": "Remove"})
        poll("the removal", lambda: (driver.state().get("notice") or "").startswith("Removed "))
        save_screenshot(driver, program, "e2e_redact_leftovers_removed.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(saved) and not documents(driver)[0]["dirty"])
    check_term_gone(saved)


def main():
    return run_on_xvfb("redact_leftovers", ("Xvfb", "qpdf", "pdftotext", "mutool"), False, run)


if __name__ == "__main__":
    sys.exit(main())
