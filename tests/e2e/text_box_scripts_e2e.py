#!/usr/bin/env python3
"""Text boxes in Greek, Cyrillic and Chinese under a private X server, with the installed fonts.

Run by CTest from the repository root: text_box_scripts_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, poppler-utils, Debian's fonts or the shared corpus are missing. On a copy of
structure/linearized-xref-stream.pdf: adds a Greek box in an installed font chosen from the
Format text font list (searched for "dejavu"), a Cyrillic box in Times and a Chinese box in
Helvetica (both drawn in installed faces that have the letters), saves, and reads the file back
with pdftotext (the three texts) and pdffonts (every font an embedded subset). Screenshots are
saved in the build folder as e2e_text_box_scripts_*.png.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (open_for_added_text, settle, active, wait_for,  # noqa: E402
                            run_on_xvfb, CORPUS, check, poll, running_program, save_screenshot,
                            settled_page, labelled, click_widget)

DOCUMENT = os.path.join(CORPUS, "structure", "linearized-xref-stream.pdf")
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
GREEK = "Καλημέρα κόσμε"
CYRILLIC = "Привет, мир"
CHINESE = "你好，世界"


def open_list(driver, combo):
    box = poll(f"the {combo} drop-down", lambda: labelled(driver, combo))[0]
    click_widget(driver, box)
    return box


def pick(driver, box, entry):
    """The entry in the list open under `box`, clicked; waits until the box shows it."""
    listed = poll(f"{entry} in the list",
                  lambda: [w for w in labelled(driver, entry) if w["rect"][1] >= box["rect"][1]])
    click_widget(driver, listed[0])


def choose_installed(driver, program):
    box = open_list(driver, "Font")
    poll("the installed fonts counted",
         lambda: [w for w in driver.ok("ui.inspect", {"query": " fonts"})["widgets"]
                  if w.get("label", "").endswith(" fonts") and w["label"][0].isdigit()])
    search = poll("the font search box",
                  lambda: [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
                           if w["rect"][1] >= box["rect"][3] - 1
                           and abs(w["rect"][0] - box["rect"][0]) < 60])
    click_widget(driver, search[0])
    driver.ok("ui.type", {"text": "dejavu sans"})
    settle(driver, 0.5)
    save_screenshot(driver, program, "e2e_text_box_scripts_search.png")
    poll("the search applied", lambda: labelled(driver, "DejaVu Sans Bold"))
    # The faces offered above the list for the typed Greek may include it; the search's rows
    # below the field may not.
    check(not [w for w in labelled(driver, "Nimbus Sans") if w["rect"][1] > search[0]["rect"][3]],
          "a font outside the search is listed")
    settle(driver)
    save_screenshot(driver, program, "e2e_text_box_scripts_font_list.png")
    pick(driver, box, "DejaVu Sans")
    poll("the installed font chosen",
         lambda: any(w.get("value") == "DejaVu Sans" for w in labelled(driver, "Font")))


def choose_standard(driver, name):
    box = open_list(driver, "Font")
    pick(driver, box, name)
    poll(f"{name} chosen", lambda: any(w.get("value") == name for w in labelled(driver, "Font")))


def run(program, temp, display):
    if not os.path.exists(CJK) or shutil.which("pdffonts") is None:
        print("Debian's CJK fonts or poppler-utils not installed")
        sys.exit(77)
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copy = os.path.join(work, "scripts.pdf")
    shutil.copyfile(DOCUMENT, copy)
    os.chmod(copy, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        at = open_for_added_text(driver, copy, 0.25)
        poll("the Format text section", lambda: labelled(driver, "Format text"))
        # Each click on the page finishes the open box and starts the next one.
        for index, (fraction, text, choose) in enumerate(
                ((0.35, GREEK, None), (0.45, CYRILLIC, "Times"), (0.55, CHINESE, "Helvetica"))):
            driver.ok("ui.click", at(fraction))
            if index > 0:
                # The box before is on the page and selected before the new one takes the keys.
                wait_for(driver, f"box {index} added",
                         lambda a: a["canvas"]["selected_item"] == index - 1)
            wait_for(driver, "the open text box", lambda a: a["canvas"]["text_box_open"])
            driver.ok("ui.type", {"text": text})
            if choose is None:
                choose_installed(driver, program)
            else:
                choose_standard(driver, choose)
            check(active(driver)["canvas"]["text_box_open"], "the box closed when its font was chosen")
            settle(driver, 0.2)
            check(not labelled(driver, "Choose supported text.") and not
                  [w for w in driver.ok("ui.inspect", {"query": "can't draw"})["widgets"]],
                  f"the box refuses {text}")
        save_screenshot(driver, program, "e2e_text_box_scripts_typing.png")
        driver.ok("ui.click", at(0.7))
        wait_for(driver, "the third box added", lambda a: a["canvas"]["selected_item"] == 2)
        driver.ok("ui.set", {"key": "quick", "value": "select"})
        wait_for(driver, "the empty box left", lambda a: not a["canvas"]["text_box_open"])
        poll("the redrawn page", lambda: settled_page(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_text_box_scripts_page.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])

    words = subprocess.run(["pdftotext", copy, "-"], capture_output=True, text=True).stdout
    for text in (GREEK, CYRILLIC, CHINESE):
        check(text in words, f"{text} is not in the saved file: {words}")
    fonts = subprocess.run(["pdffonts", copy], capture_output=True, text=True).stdout
    # The document's own fonts are listed too: only the new names count.
    own = {line.split(" ")[0] for line in subprocess.run(
        ["pdffonts", DOCUMENT], capture_output=True, text=True).stdout.splitlines()}
    added = [line for line in fonts.splitlines() if line.split(" ")[0] not in own]
    check(len(added) >= 3, f"not every box's font is listed: {fonts}")
    for line in added:
        check(" yes yes yes " in line, f"a box's font is not an embedded subset: {line}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("text_box_scripts", ("Xvfb", "pdffonts"), True, run))
