#!/usr/bin/env python3
"""A form field filled with characters its font can't draw, driven through the automation socket
under a private X server.

Run by CTest from the repository root: undrawn_field_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf, mutool, pdffonts or the shared corpus is missing. Types "salad πʬ" into the text field of a copy
of forms/field-types.pdf: the status line names the field and the first character its Helvetica
appearance shows as "?". Saved, qpdf accepts the file, keeps the whole value, and the form asks
other viewers to draw its fields themselves; mutool renders the page. Saves a screenshot.
With the installed fonts, "salad πʬ Ωμέγα" typed into a fresh copy is drawn without a warning:
the characters Helvetica lacks come from an embedded subset of an installed face, which pdffonts
lists and mutool reads back as the value. Saves a second screenshot.
A text box comment typed with Cyrillic letters on a copy of pages/page-labels-11.pdf is kept as
typed and drawn with "?" by the standard fonts: the status line names the first such letter; saved,
qpdf accepts the file and keeps the comment's text. Saves a third screenshot.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, active, check, CORPUS, page_to_screen,  # noqa: E402
                            poll, run_on_xvfb, running_program, save_screenshot, settled_page,
                            wait_for)

FORM = os.path.join(CORPUS, "forms", "field-types.pdf")
PAGES = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
REMARK = "Жук remark"
VALUE = "salad πʬ"
GREEK = "salad πʬ Ωμέγα"


def acroform(path):
    out = subprocess.run(["qpdf", "--json", "--json-key=acroform", path], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["acroform"]


def run(program, temp, display):
    form = os.path.join(temp, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        page = poll("the settled form page", lambda: settled_page(driver))["rect"]
        at = page_to_screen(page, 192, 697.3)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        driver.ok("ui.type", {"text": VALUE})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the filled text field",
                 lambda a: a["canvas"]["last_edit"] and "text" in a["canvas"]["last_edit"])
        notice = poll("the warning", lambda: driver.state().get("notice"))
        check(notice == "This field's font can't draw “π” (U+03C0), so Quib Pro shows ? in its "
              "place. The value is saved, and other PDF viewers redraw the field from it.",
              f"status: {notice!r}")
        poll("the redrawn form", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_undrawn_field.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", form], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        saved = acroform(form)
        value = {f["fullname"]: f["value"] for f in saved["fields"]}.get("text")
        check(value == "u:" + VALUE, f"saved value: {value!r}")
        check(saved["needappearances"], "the form does not ask viewers to draw its fields")
        drawn = subprocess.run(["mutool", "draw", "-q", "-o", os.path.join(temp, "p.png"), form,
                                "1"], capture_output=True, text=True)
        check(drawn.returncode == 0, f"mutool draw: {drawn.stderr}")

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")
    run_with_installed_faces(program, temp, display)
    run_text_box_comment(program, temp, display)


def embedded_subsets(path):
    out = subprocess.run(["pdffonts", path], capture_output=True, text=True).stdout
    return [line.split()[0] for line in out.splitlines()[2:]
            if line.split() and "+" in line.split()[0] and line.split()[-5:-2] == ["yes"] * 3]


def run_with_installed_faces(program, temp, display):
    form = os.path.join(temp, "greek.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.open", {"path": form})
        page = poll("the settled form page", lambda: settled_page(driver))["rect"]
        at = page_to_screen(page, 192, 697.3)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        driver.ok("ui.type", {"text": GREEK})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the filled text field",
                 lambda a: a["canvas"]["last_edit"] and "text" in a["canvas"]["last_edit"])
        poll("the redrawn form", lambda: settled_page(driver))
        notice = driver.state().get("notice") or ""
        check("?" not in notice, f"status: {notice!r}")
        save_screenshot(driver, program, "e2e_fallback_field.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", form], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        check(len(embedded_subsets(form)) > len(embedded_subsets(FORM)),
              f"pdffonts lists no new subset: {embedded_subsets(form)}")
        text = subprocess.run(["mutool", "draw", "-q", "-F", "txt", "-o", "-", form, "1"],
                              capture_output=True, text=True).stdout
        check(GREEK in text.splitlines(), f"mutool reads: {text!r}")

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def free_text_contents(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], check=True,
                         capture_output=True, text=True).stdout
    found = []
    for value in json.loads(out)["qpdf"][1].values():
        body = value.get("value") if isinstance(value, dict) else None
        if isinstance(body, dict) and body.get("/Subtype") == "/FreeText":
            found.append(body.get("/Contents"))
    return found


def run_text_box_comment(program, temp, display):
    path = os.path.join(temp, "remark.pdf")
    shutil.copyfile(PAGES, path)
    os.chmod(path, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": path})
        page = poll("the settled page", lambda: settled_page(driver))["rect"]
        driver.ok("ui.command", {"id": "comment.freetext"})
        poll("the text box tool", lambda: driver.state().get("quick_tool") == "freetext")
        at = page_to_screen(page, 120, 372)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the composer", lambda a: a["canvas"]["composer_open"])
        driver.ok("ui.type", {"text": REMARK})
        driver.ok("ui.click", {"label": "Post"})
        notice = poll("the warning", lambda: driver.state().get("notice"))
        check(notice == "The fonts Quib Pro writes with can't draw “Ж” (U+0416), so it shows as "
              "? in every PDF viewer. The text is saved.", f"status: {notice!r}")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_undrawn_comment.png")

        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(checked.returncode == 0, f"qpdf --check: {checked.stdout} {checked.stderr}")
        contents = free_text_contents(path)
        check(contents == ["u:" + REMARK], f"saved text boxes: {contents!r}")

        reply = driver.ok("ui.quit")
        code = answer_unsaved_prompts(driver, app) if reply.get("needs_confirmation") else app.wait()
        check(code == 0, f"the program ended with {code}")


def main():
    return run_on_xvfb("undrawn_field", ("Xvfb", "qpdf", "mutool", "pdffonts"), True, run)


if __name__ == "__main__":
    sys.exit(main())
