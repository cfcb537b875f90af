#!/usr/bin/env python3
"""The font box of an open paragraph: its search keeps the menu its own width, under Xvfb.

Run by CTest from the repository root: paragraph_font_menu_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb is missing or DejaVu Sans is not installed. With the installed fonts, a paragraph of
tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf is opened with Edit text and its Font
box is opened; "dejavu sans" typed into the menu's search narrows the list without widening the
menu past the room a family name needs, and each family is listed once. The screenshot is saved
in the build folder as e2e_paragraph_font_menu.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, click_widget, labelled,  # noqa: E402
                            page_to_screen, poll, run_on_xvfb, running_program, save_screenshot,
                            settle, settled_page, wait_for)
from paragraph_ligature_e2e import PAGE, SIZE, ON_SECOND_LINE  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# Wide enough for the longest DejaVu family name and the list's scroll bar, far below the
# window's width the menu once grew to.
WIDEST_MENU = 480


def listed_families(driver):
    return [w.get("label") for w in driver.ok("ui.inspect", {"role": "ListItem"})["widgets"]
            if (w.get("label") or "").startswith("DejaVu")]


def run(program, temp, display):
    if not os.path.exists(DEJAVU):
        print("DejaVu Sans not installed")
        sys.exit(77)
    document = os.path.join(temp, os.path.basename(PAGE))
    shutil.copyfile(PAGE, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (_, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        choose_tool(driver, "edit.edit_text", "edit-text")
        page = active(driver)["pages_on_screen"][0]["rect"]
        at = page_to_screen(page, ON_SECOND_LINE[0], ON_SECOND_LINE[1], SIZE)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        combo = poll("the Font box", lambda: labelled(driver, "Font"))[0]
        click_widget(driver, combo)
        field = poll("the font search", lambda: [
            w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w["rect"][1] >= combo["rect"][3] - 1 and abs(w["rect"][0] - combo["rect"][0]) < 60])[0]
        click_widget(driver, field)
        driver.ok("ui.type", {"text": "dejavu sans"})
        poll("the narrowed list", lambda: listed_families(driver) and
             all("sans" in name.lower() for name in listed_families(driver)))
        settle(driver, 0.5, 10)
        save_screenshot(driver, program, "e2e_paragraph_font_menu.png")
        # The menu's first entry spans the menu.
        keep = labelled(driver, "Keep source font")
        check(keep, "the font menu closed")
        width = keep[0]["rect"][2] - keep[0]["rect"][0]
        check(width <= WIDEST_MENU, f"the font menu is {width:.0f} px wide")
        names = listed_families(driver)
        check(len(names) == len(set(names)), f"families listed more than once: {names}")
        check("DejaVu Sans" in names, f"DejaVu Sans is not listed: {names}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("paragraph_font_menu", ("Xvfb",), False, run))
