#!/usr/bin/env python3
"""The Format text font list finds the installed faces by family and style, under Xvfb.

Run by CTest from the repository root: font_list_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
poppler-utils or Debian's CJK fonts are missing. With the installed fonts, on a copy of
tests/data/forms/push-buttons.pdf and the Add text tool: the list names faces by family and
style ("DejaVu Sans Bold", never a PostScript name), its count stays the number of all installed
faces while a search narrows the list, "cjk" finds
the faces of the Noto Sans CJK collections (.ttc, CFF-flavoured), and a face chosen from a
collection draws a Japanese box that the saved file holds in that embedded face (pdftotext,
pdffonts); "gothic" finds IPAex Gothic, and a second box chosen in it is saved with it embedded. Screenshots are saved in the build folder as e2e_font_list_*.png.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, page_to_screen as screen, active, check, choose_tool,  # noqa: E402
                            click_widget, labelled, poll, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for)

FORM = os.path.join("tests", "data", "forms", "push-buttons.pdf")
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
JAPANESE = "日本語の文"
IPAEX = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"
GOTHIC = "IPAexGothic"
GOTHIC_TEXT = "ゴシック体"


def font_count(driver):
    """The number in the list's "N fonts" line, once it is shown."""
    for w in driver.ok("ui.inspect", {"query": " fonts"})["widgets"]:
        found = re.fullmatch(r"(\d+) fonts", w.get("label") or "")
        if found:
            return int(found.group(1))
    return None


def search(driver, combo, text):
    field = poll("the font search box", lambda: [
        w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
        if w["rect"][1] >= combo["rect"][3] - 1 and abs(w["rect"][0] - combo["rect"][0]) < 60])
    click_widget(driver, field[0])
    # The list keeps its last search: typed over.
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": text})


def gothic_box(driver, program, page):
    """A second box, in IPAex Gothic: its licence (IPA Font License) allows embedding, and
    "gothic" finds it."""
    at = screen(page, 80, 220)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the second text box", lambda a: a["canvas"]["text_box_open"])
    driver.ok("ui.type", {"text": GOTHIC_TEXT})
    combo = poll("the Font drop-down", lambda: labelled(driver, "Font"))[0]
    click_widget(driver, combo)
    search(driver, combo, "gothic")
    found = poll("IPAex Gothic found by \"gothic\"", lambda: labelled(driver, GOTHIC))
    save_screenshot(driver, program, "e2e_font_list_gothic.png")
    click_widget(driver, found[-1])
    poll("IPAex Gothic chosen",
         lambda: any(w.get("value") == GOTHIC for w in labelled(driver, "Font")))
    click_widget(driver, poll("the Done button", lambda: labelled(driver, "Done adding text"))[0])
    wait_for(driver, "the second added box",
             lambda a: not a["canvas"]["text_box_open"] and not a["canvas"]["pending_edit"])
    poll("the redrawn page", lambda: settled_page(driver))


def open_text_box(driver, form):
    """Opens the form and a new text box on its first page; answers the page's rectangle."""
    driver.ok("ui.open", {"path": form})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.text", "add-text")
    driver.ok("ui.set", {"key": "tool", "value": "edit"})
    at = screen(page, 80, 300)
    driver.ok("ui.click", {"x": at[0], "y": at[1]})
    wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
    return page


def run(program, temp, display):
    if not os.path.exists(CJK) or not os.path.exists(IPAEX) or shutil.which("pdffonts") is None:
        print("Debian's CJK fonts or poppler-utils not installed")
        sys.exit(77)
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        page = open_text_box(driver, form)
        driver.ok("ui.type", {"text": JAPANESE})

        combo = poll("the Font drop-down", lambda: labelled(driver, "Font"))[0]
        click_widget(driver, combo)
        every = poll("the installed fonts counted", lambda: font_count(driver))
        check(labelled(driver, "DejaVu Sans Bold"), "a face is not named by family and style")
        check(not labelled(driver, "DejaVuSans-Bold"), "a face is listed by its PostScript name")
        search(driver, combo, "cjk")
        poll("the search applied", lambda: not labelled(driver, "DejaVu Sans"))
        settle(driver)
        save_screenshot(driver, program, "e2e_font_list_cjk.png")
        check(font_count(driver) == every,
              f"the count follows the search: {font_count(driver)} of {every}")
        shown = len([w for w in driver.ok("ui.inspect", {"query": "CJK"})["widgets"]
                     if w.get("role") == "ListItem"])
        for name in ("Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans Mono CJK JP"):
            check(labelled(driver, name), f"{name} is not found by \"cjk\"")
        check(not labelled(driver, "DejaVu Sans"), "a face outside the search is listed")
        check(shown >= 5, f"the collections' faces are not all listed: {shown}")
        click_widget(driver, labelled(driver, "Noto Sans CJK JP")[0])
        poll("the collection's face chosen",
             lambda: any(w.get("value") == "Noto Sans CJK JP" for w in labelled(driver, "Font")))
        check(active(driver)["canvas"]["text_box_open"], "choosing the face closed the box")
        click_widget(driver, poll("the Done button", lambda: labelled(driver, "Done adding text"))[0])
        wait_for(driver, "the added box",
                 lambda a: a["canvas"]["last_edit"] == "Add text" and not a["canvas"]["pending_edit"])
        poll("the redrawn page", lambda: settled_page(driver))
        gothic_box(driver, program, page)
        save_screenshot(driver, program, "e2e_font_list_page.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    text = "".join(subprocess.run(["pdftotext", form, "-"], check=True, capture_output=True,
                                  text=True).stdout.split())
    check(JAPANESE in text, f"the Japanese box is not in the saved file: {text!r}")
    check(GOTHIC_TEXT in text, f"the IPAex Gothic box is not in the saved file: {text!r}")
    fonts = subprocess.run(["pdffonts", form], capture_output=True, text=True).stdout
    check(any("NotoSansCJKjp" in line and " yes yes " in line for line in fonts.splitlines()),
          f"the collection's face is not embedded: {fonts}")
    check(any("IPAexGothic" in line and " yes yes " in line for line in fonts.splitlines()),
          f"IPAex Gothic is not embedded: {fonts}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("font_list", ("Xvfb", "pdftotext"), False, run))
