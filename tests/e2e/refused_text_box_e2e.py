#!/usr/bin/env python3
"""A text box the PDF fonts can't write keeps its typing, under Xvfb.

Run by CTest from the repository root: refused_text_box_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or pdftotext is missing. On a copy of tests/data/forms/push-buttons.pdf, with the Add text
tool and Helvetica:
- without installed fonts, "Mix Ωμέγα Жук 中文" is typed and the page clicked elsewhere: the
  box stays open with the typed text and the refusal beside it, makes no edit, and the click
  opens no second box; Done refuses the same way. Changing the text lets it be added.
- with the installed fonts (when Debian's CJK fonts are there): no installed face has both the
  accented Greek and the ideographs, so the box is refused as well and the Font list says that
  no installed font draws all of it; without the accent the list offers the CJK faces, and
  choosing one and Done adds the box, the saved file holding the text in an embedded face
  (pdftotext, pdffonts).
Screenshots are saved in the build folder as e2e_refused_text_box_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, page_to_screen as screen, active, check, choose_tool,  # noqa: E402
                            click_widget, labelled, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
MIXED = "Mix Ωμέγα Жук 中文"
COVERED = "Mix Ωμεγα Жук 中文"
REFUSAL = "This text can't be added"


def click(driver, point):
    driver.ok("ui.click", {"x": point[0], "y": point[1]})


def box_holding(driver, text):
    return [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w.get("value") == text]


def refusal_shown(driver):
    return [w for w in driver.ok("ui.inspect", {"query": REFUSAL})["widgets"]
            if (w.get("label") or "").startswith(REFUSAL)]


def open_document(driver, path):
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def type_new_box(driver, page, y):
    choose_tool(driver, "edit.text", "add-text")
    click(driver, screen(page, 80, y))
    wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
    driver.ok("ui.type", {"text": MIXED})
    poll("the typed text in the box", lambda: box_holding(driver, MIXED))


def refusal_rule(driver, program, form):
    page = open_document(driver, form)
    type_new_box(driver, page, 300)
    before = active(driver)["canvas"]["last_edit"]
    # A click elsewhere on the page finishes a box; this one is refused and stays.
    click(driver, screen(page, 300, 150))
    poll("the refusal beside the box", lambda: refusal_shown(driver))
    settle(driver)
    canvas = active(driver)["canvas"]
    check(canvas["text_box_open"], "the refused box was closed")
    check(box_holding(driver, MIXED), "the refused box lost its typing")
    check(canvas["last_edit"] == before and not canvas["pending_edit"],
          f"the refused box made an edit: {canvas['last_edit']}")
    check("Add text failed" not in (driver.state().get("status") or ""),
          "the refusal went to the status bar instead")
    save_screenshot(driver, program, "e2e_refused_text_box_refusal.png")
    # The tick asks the same and keeps the box too.
    click_widget(driver, poll("the Done button", lambda: labelled(driver, "Done adding text"))[0])
    settle(driver)
    check(active(driver)["canvas"]["text_box_open"] and box_holding(driver, MIXED),
          "Done threw the refused text away")
    # Changed text is let go: the box is added.
    click_widget(driver, box_holding(driver, MIXED)[0])
    driver.ok("ui.key", {"key": "End"})
    for _ in MIXED[3:]:
        driver.ok("ui.key", {"key": "Backspace"})
    poll("the shortened text", lambda: box_holding(driver, "Mix"))
    poll("the refusal gone", lambda: not refusal_shown(driver))
    # The click adds it and, as any click on an empty spot, opens the next box there.
    click(driver, screen(page, 300, 150))
    wait_for(driver, "the added box",
             lambda a: a["canvas"]["last_edit"] == "Add text" and not a["canvas"]["pending_edit"])
    driver.ok("ui.key", {"key": "Escape"})
    wait_for(driver, "the next box dropped", lambda a: not a["canvas"]["text_box_open"])
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    text = subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                          text=True).stdout
    check("Mix" in text and "Ωμέγα" not in text, f"saved text: {text!r}")


def open_font_list(driver):
    driver.ok("ui.set", {"key": "tool", "value": "edit"})
    combo = poll("the Font drop-down", lambda: labelled(driver, "Font"))[0]
    click_widget(driver, combo)


def chooser_rule(driver, program, form):
    page = open_document(driver, form)
    type_new_box(driver, page, 300)
    # No installed face has both the accented Greek and the ideographs: refused, and said so.
    click(driver, screen(page, 300, 150))
    poll("the refusal with the installed fonts", lambda: refusal_shown(driver))
    check(active(driver)["canvas"]["text_box_open"], "the refused box was closed")
    open_font_list(driver)
    poll("the note that nothing covers the text",
         lambda: labelled(driver, "No installed font draws all of this text"))
    driver.ok("ui.key", {"key": "Escape"})
    # Without the accent the CJK faces draw it all, and the list offers them.
    click_widget(driver, box_holding(driver, MIXED)[0])
    driver.ok("ui.key", {"key": "End"})
    for _ in MIXED:
        driver.ok("ui.key", {"key": "Backspace"})
    driver.ok("ui.type", {"text": COVERED})
    poll("the changed text", lambda: box_holding(driver, COVERED))
    open_font_list(driver)
    poll("the faces that draw the text",
         lambda: labelled(driver, "Installed fonts that draw this text"))
    offered = poll("a CJK face offered", lambda: [
        w for w in driver.ok("ui.inspect", {"query": "Noto Sans CJK"})["widgets"]
        if (w.get("label") or "").startswith("Noto Sans CJK")])
    settle(driver)
    save_screenshot(driver, program, "e2e_refused_text_box_offered.png")
    click_widget(driver, offered[0])
    poll("the face chosen", lambda: any((w.get("value") or "").startswith("Noto Sans CJK")
                                        for w in labelled(driver, "Font")))
    check(active(driver)["canvas"]["text_box_open"], "choosing the face closed the box")
    click_widget(driver, poll("the Done button", lambda: labelled(driver, "Done adding text"))[0])
    wait_for(driver, "the added box",
             lambda a: not a["canvas"]["text_box_open"] and a["canvas"]["last_edit"] == "Add text"
             and not a["canvas"]["pending_edit"])
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    text = " ".join(subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                                   text=True).stdout.split())
    check(COVERED in text, f"the box's text is not in the saved file: {text!r}")
    fonts = subprocess.run(["pdffonts", form], capture_output=True, text=True).stdout
    check(any("NotoSansCJK" in line and " yes yes " in line for line in fonts.splitlines()),
          f"the chosen face is not embedded: {fonts}")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    first = os.path.join(work, "refused.pdf")
    shutil.copyfile(FORM, first)
    with running_program(program, temp, display) as (app, driver):
        refusal_rule(driver, program, first)
    if not os.path.exists(CJK) or shutil.which("pdffonts") is None:
        print("Debian's CJK fonts or poppler-utils not installed: the font offer is not tried")
        return
    second = os.path.join(work, "offered.pdf")
    shutil.copyfile(FORM, second)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        chooser_rule(driver, program, second)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("refused_text_box", ("Xvfb", "pdftotext"), False, run))
