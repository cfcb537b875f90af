#!/usr/bin/env python3
"""A text box mixing scripts that no one installed face draws says why, in its own room.

Run by CTest from the repository root: mixed_script_text_box_e2e.py PROGRAM. Exits 77 (skipped)
when Xvfb is missing or Debian's CJK fonts are not installed. With the installed fonts, on a copy
of tests/data/forms/push-buttons.pdf and the Add text tool in the standard face,
"Mix Ωμέγα Жук 中文" is typed into a new box (no installed face has both the Greek with tonos and
the ideographs): the red line under the box names the face that draws the text's start and the
character it lacks, "中", never the standard fonts' Western European refusal, and it keeps to the
box's width. The screenshot is saved in the build folder as e2e_mixed_script_text_box.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, settle)
from font_list_e2e import CJK, FORM, open_text_box  # noqa: E402

TEXT = "Mix \u03a9\u03bc\u03ad\u03b3\u03b1 \u0416\u0443\u043a \u4e2d\u6587"


def warnings(driver):
    return [w for query in ("can't draw", "can't be added", "No installed font")
            for w in driver.ok("ui.inspect", {"query": query})["widgets"]]


def run(program, temp, display):
    if not os.path.exists(CJK):
        print("Debian's CJK fonts not installed")
        sys.exit(77)
    form = os.path.join(temp, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (_, driver):
        open_text_box(driver, form)
        driver.ok("ui.type", {"text": TEXT})
        field = poll("the typed box", lambda: [
            w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w.get("value") == TEXT])[0]
        shown = poll("the box's warning", lambda: warnings(driver))
        settle(driver)
        save_screenshot(driver, program, "e2e_mixed_script_text_box.png")
        label = shown[0].get("label") or ""
        check("Western European" not in label and "PDF text fonts" not in label,
              f"the standard fonts are given as the reason: {label}")
        check("No installed font draws all of this text" in label and
              "\u201c\u4e2d\u201d (U+4E2D)" in label, f"the warning: {label}")
        room = max(field["rect"][2] - field["rect"][0], 160) + 2
        width = shown[0]["rect"][2] - shown[0]["rect"][0]
        check(width <= room, f"the warning is {width:.0f} px wide, the box {room:.0f}")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("mixed_script_text_box", ("Xvfb",), False, run))
