#!/usr/bin/env python3
"""The redaction, script and action dialogs driven through the automation socket under a
private X server.

Run by CTest from the repository root: dialogs_scripts_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. Marks a word of a text page for redaction through Find text
and redact, applies the mark and saves the page through the scripted picker (outside readers
find the word nowhere in the saved file), shows the Redaction Tool Properties, counts the hidden
information of a file with attachments, runs 1+1 in the JavaScript console, lists the document
scripts of a form and opens the Action Wizard. Saves a screenshot of every dialog.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (click_close, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot)  # noqa: E402

TEXT_PAGE = os.path.join(CORPUS, "structure", "minimal.pdf")  # one page reading "Potato"
SCRIPTED_FORM = os.path.join(CORPUS, "forms", "xfa-dynamic-designer.pdf")  # three scripts
ATTACHMENTS = os.path.join(CORPUS, "structure", "attachments.pdf")  # two embedded files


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


def command(driver, name, printed, shown):
    driver.ok("ui.command", {"id": name})
    poll(f"the {printed} dialog", lambda: driver.state()["dialog"] == printed)
    poll(f"the {printed} dialog's body", lambda: shown in labels(driver))


def close(driver, button):
    if button == "Close":
        click_close(driver)
    else:
        driver.ok("ui.click", {"label": button})
    poll("the dialog to close", lambda: driver.state()["dialog"] is None)


def tool_output(*args):
    return subprocess.run(args, check=False, capture_output=True).stdout


def check_redacted(path, secret):
    """Outside readers find the secret nowhere in the saved file, which was written whole."""
    data = open(path, "rb").read()
    check(data.count(b"%%EOF") == 1, "the redacted file is a full rewrite")
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode in (0, 3),
          "qpdf rejects the redacted file")
    text = tool_output("pdftotext", path, "-").decode("utf-8", "replace")
    check(secret not in text, f"pdftotext still reads {secret}: {text!r}")
    streams = tool_output("qpdf", "--qdf", "--object-streams=disable", path, "-")
    check(secret.encode() not in streams, "a stream of the saved file still holds the secret")


def check_mark_covers(path, word):
    """The saved file's one redaction mark covers the word's box as pdftotext reads it."""
    bbox = tool_output("pdftotext", "-bbox", path, "-").decode("utf-8")
    line = next(l for l in bbox.splitlines() if f">{word}</word>" in l)
    box = {k: float(line.split(f'{k}="')[1].split('"')[0]) for k in ("xMin", "yMin", "xMax", "yMax")}
    height = float(tool_output("pdfinfo", path).decode().split("Page size:")[1].split()[2])
    doc = json.loads(tool_output("qpdf", "--json", "--json-key=qpdf", path))
    marks = [o["value"] for o in doc["qpdf"][1].values()
             if isinstance(o.get("value"), dict) and o["value"].get("/Subtype") == "/Redact"]
    check(len(marks) == 1, f"redaction marks: {marks}")
    quad = marks[0]["/QuadPoints"]
    xs, ys = quad[0::2], quad[1::2]
    # pdftotext counts from the top of the page; the marks from its bottom.
    want = (box["xMin"], height - box["yMax"], box["xMax"], height - box["yMin"])
    got = (min(xs), min(ys), max(xs), max(ys))
    check(all(abs(a - b) < 3 for a, b in zip(got, want)), f"mark {got} over the word's box {want}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    text_page = os.path.join(work, "potato.pdf")
    shutil.copyfile(TEXT_PAGE, text_page)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(SCRIPTED_FORM, form)
    attachments = os.path.join(work, "attachments.pdf")
    shutil.copyfile(ATTACHMENTS, attachments)
    redacted = os.path.join(work, "redacted.pdf")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(redacted + "\n")

    with running_program(program, temp, display,
                         FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": text_page})
        poll("the document", lambda: len(documents(driver)) == 1)

        # Find text and redact: type the word, mark it, read the result line; the dialog stays.
        command(driver, "redact.search", "RedactSearch", "Single word or phrase")
        field = poll("the phrase field", lambda: widget(driver, "Text to find", "TextInput"))
        driver.ok("ui.focus", {"id": field["id"]})
        driver.ok("ui.type", {"text": "Potato"})
        poll("the typed phrase",
             lambda: (widget(driver, "Text to find", "TextInput") or {}).get("value") == "Potato")
        driver.ok("ui.click", {"label": "Mark all"})
        poll("the result line", lambda: "1 match marked for redaction." in labels(driver))
        check(driver.state()["dialog"] == "RedactSearch", "Mark all closed the dialog")
        poll("the marked document", lambda: documents(driver)[0]["dirty"])
        save_screenshot(driver, program, "e2e_dialog_redact_search.png")
        close(driver, "Cancel")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved marks", lambda: not documents(driver)[0]["dirty"])
        check_mark_covers(text_page, "Potato")

        # Redaction Tool Properties: its two columns, left with Cancel.
        command(driver, "redact.properties", "RedactProps", "Redaction mark appearance")
        driver.ok("ui.click", {"label": "Use overlay text"})
        save_screenshot(driver, program, "e2e_dialog_redact_props.png")
        close(driver, "Cancel")

        # Mark Page Range and Apply redactions, shown.
        command(driver, "redact.pages", "RedactPages", "Current page")
        save_screenshot(driver, program, "e2e_dialog_redact_pages.png")
        close(driver, "Cancel")
        command(driver, "redact.apply", "RedactApply", "Apply redactions")
        save_screenshot(driver, program, "e2e_dialog_redact_apply.png")
        close(driver, "Apply")
        poll("the applied marks", lambda: (driver.state().get("notice") or "") ==
             "Applied 1 redaction mark. Save to remove the content from the file.")
        save_screenshot(driver, program, "e2e_redact_applied.png")
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: os.path.exists(redacted) and not documents(driver)[0]["dirty"])
        check_redacted(redacted, "Potato")

        # The JavaScript console: 1+1 is echoed and answered (this build says why no engine ran).
        command(driver, "tools.js_console", "JsConsole", "Output appears here.")
        field = poll("the console input", lambda: widget(driver, "js-console-input", "TextInput"))
        driver.ok("ui.focus", {"id": field["id"]})
        driver.ok("ui.type", {"text": "1+1"})
        poll("the typed script",
             lambda: (widget(driver, "js-console-input", "TextInput") or {}).get("value") == "1+1")
        driver.ok("ui.click", {"label": "Run"})
        poll("the echo line", lambda: "> 1+1" in labels(driver))
        answer = poll("the answer line",
                      lambda: next((l for l in labels(driver) if l.startswith("Error: ")
                                    or l == "2"), None))
        check(answer is not None, "no answer after the echo")
        save_screenshot(driver, program, "e2e_dialog_js_console.png")
        close(driver, "Close")

        # Remove hidden information on the text page, whose one comment was the applied mark.
        command(driver, "protect.remove_hidden", "RemoveHidden", "Hidden layers")
        check("None found" in labels(driver), "kinds without items say so")
        close(driver, "Cancel")

        # A file with two attachments: the scan counts them, and Remove is offered.
        driver.ok("ui.open", {"path": attachments})
        poll("the attachments file", lambda: len(documents(driver)) == 2)
        command(driver, "protect.remove_hidden", "RemoveHidden", "File attachments")
        poll("the attachment count", lambda: "2" in labels(driver))
        remove = widget(driver, "Remove", "Button")
        check(remove is not None and remove.get("enabled"), f"Remove: {remove}")
        save_screenshot(driver, program, "e2e_dialog_remove_hidden.png")
        close(driver, "Cancel")

        # Document JavaScripts of a form with three scripts.
        driver.ok("ui.open", {"path": form})
        poll("the form", lambda: len(documents(driver)) == 3)
        command(driver, "tools.document_js", "DocumentJs", "Script Name:")
        poll("the listed scripts",
             lambda: sum(1 for w in widgets(driver) if w.get("role") == "ListItem") >= 3)
        save_screenshot(driver, program, "e2e_dialog_document_js.png")
        close(driver, "Close")

        # The Action Wizard opens on the first preset with its steps.
        command(driver, "actions.wizard", "ActionWizard", "Prepare for Distribution")
        poll("the preset's steps", lambda: "1. Remove hidden information" in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_action_wizard.png")
        driver.ok("ui.click", {"label": "New Action…"})
        poll("the editor", lambda: "Add the steps this action runs, in order." in labels(driver))
        save_screenshot(driver, program, "e2e_dialog_action_editor.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the list again", lambda: "New Action…" in labels(driver))
        close(driver, "Close")


def main():
    return run_on_xvfb("dialogs_scripts", ("Xvfb", "qpdf", "pdftotext"), True, run)


if __name__ == "__main__":
    sys.exit(main())
