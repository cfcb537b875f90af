#!/usr/bin/env python3
"""The font box of an open paragraph shows each installed family's name in its own face, under
Xvfb, while the window keeps answering.

Run by CTest from the repository root: preview_fonts_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb is missing or DejaVu Sans is not installed. A paragraph of
tests/data/paragraphs/ghostscript-latex-bold-ligature.pdf is opened with Edit text and its Font
box is opened on the whole list; while the faces load (one file a frame, baked beside the
window) a second connection asks `ui.state` every 20 ms. The rows of the families shown in
their own, larger face grow taller than the menu's own rows, and the window's slowest answer
stays under a second; "dejavu" typed into the search shows the DejaVu families in their faces.
The screenshots are saved in the build folder as e2e_preview_fonts*.png.
"""

import os
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (Driver, active, check, choose_tool, click_widget, labelled,  # noqa: E402
                            page_to_screen, poll, run_on_xvfb, running_program, save_screenshot,
                            settle, settled_page, wait_for)
from paragraph_ligature_e2e import PAGE, SIZE, ON_SECOND_LINE  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SLOWEST_ANSWER = 1.0  # seconds


def height(widget):
    return widget["rect"][3] - widget["rect"][1]


def taller_rows(driver, keep):
    """The installed families' rows (below the menu's first row, in its column) drawn taller
    than that row."""
    return [w.get("label") for w in driver.ok("ui.inspect", {"role": "ListItem"})["widgets"]
            if w["rect"][1] >= keep["rect"][3] and abs(w["rect"][0] - keep["rect"][0]) < 20 and
            height(w) > height(keep) + 0.5]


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

        watcher = Driver(os.path.join(temp, "runtime", "automation", "control.sock"))
        answers, stop = [], threading.Event()

        def watch():
            while not stop.is_set():
                asked = time.monotonic()
                watcher.state()
                answers.append(time.monotonic() - asked)
                time.sleep(0.02)

        thread = threading.Thread(target=watch)
        thread.start()
        try:
            click_widget(driver, combo)
            keep = poll("the menu's first row", lambda: labelled(driver, "Keep source font"))[0]
            poll("the installed families", lambda: [
                w for w in driver.ok("ui.inspect", {"role": "ListItem"})["widgets"]
                if (w.get("label") or "").startswith("DejaVu")])
            # DejaVu Sans, early in the list, is among the first faces loaded.
            rows = poll("names in their own faces",
                        lambda: "DejaVu Sans" in taller_rows(driver, keep), limit=30)
            time.sleep(3)  # the rest of the first faces come in
        finally:
            stop.set()
            thread.join()
        settle(driver, 0.5, 10)
        save_screenshot(driver, program, "e2e_preview_fonts.png")
        print(f"slowest answer while the faces loaded: {max(answers) * 1000:.0f} ms "
              f"over {len(answers)} answers; in their own faces: {taller_rows(driver, keep)}")
        check(rows, "no family is drawn in its own face")
        # A search shows the DejaVu families, loaded in the first frames, in their faces.
        field = poll("the font search", lambda: [
            w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w["rect"][1] >= combo["rect"][3] - 1 and abs(w["rect"][0] - combo["rect"][0]) < 60])[0]
        click_widget(driver, field)
        driver.ok("ui.type", {"text": "dejavu"})
        poll("the DejaVu families in their faces", lambda: {"DejaVu Sans", "DejaVu Serif"} <=
             set(taller_rows(driver, keep)))
        settle(driver, 0.5, 10)
        save_screenshot(driver, program, "e2e_preview_fonts_search.png")
        check(max(answers) < SLOWEST_ANSWER,
              f"the window held for {max(answers):.2f} s while the faces loaded")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("preview_fonts", ("Xvfb",), False, run))
