#!/usr/bin/env python3
"""Characters the interface atlas does not bake are drawn from the installed faces at once.

Run by CTest from the repository root: korean_names_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing, or no installed face maps Korean. With the installed fonts on, a
file with a Chinese name makes the window read its fallbacks; then files named in Korean and with
an ideograph outside the common set are opened: from the frame their tabs first show, no
missing-glyph sign is drawn; nor while a Korean bookmark title is typed, nor in the bookmark's
row once it is kept. Launched in Japanese, or with a file named in Korean, the labels need the
installed faces from the first frame: no frame shown draws the sign.
The tabs and the bookmarks panel are saved as e2e_korean_names_tabs.png and
e2e_korean_names_bookmark.png in the build folder.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, run_on_xvfb, TEXT_PAGE, check, first_page_ready, poll,  # noqa: E402
                            running_program, save_screenshot)

FIRST = "你好.pdf"
# Korean syllables, and an ideograph (U+9F98) far from the common characters.
NAMES = ["한국어 보고서.pdf", "龘 설계.pdf"]
BOOKMARK = "첫 장 요약"


def tab_labels(driver):
    return [w.get("label") or "" for w in driver.ok("ui.inspect", {"role": "Tab"})["widgets"]]


def korean_face_installed():
    found = subprocess.run(["fc-list", ":lang=ko"], capture_output=True, text=True).stdout
    return bool(found.strip())


def never_draws_the_sign(driver, what, seconds=2.0):
    """Asks the state for `seconds` from now: no frame shown meanwhile drew the sign."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        state = driver.state()
        check(not state["missing_glyph_drawn"],
              f"{what} draw the missing-glyph sign ({state['interface_fallbacks']})")
        time.sleep(0.05)


def check_japanese_labels(program, temp, display):
    with running_program(program, os.path.join(temp, "ja"), display, ("--language", "ja"),
                         FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        never_draws_the_sign(driver, "the Japanese labels of the first frames")
        save_screenshot(driver, program, "e2e_korean_names_japanese.png", region=[0, 0, 1100, 120])
        driver.ok("ui.quit")


def run(program, temp, display):
    check_japanese_labels(program, temp, display)
    for name in [FIRST] + NAMES:
        shutil.copyfile(TEXT_PAGE, os.path.join(temp, name))
    # A file named in Korean given at launch: its tab shows in the first frames, before the
    # installed faces could have been read.
    with running_program(program, os.path.join(temp, "launch"), display,
                         [os.path.join(temp, NAMES[0])], FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        never_draws_the_sign(driver, "the first frames with a Korean tab")
        poll("the Korean tab", lambda: any(NAMES[0][:-4] in label for label in tab_labels(driver)))
        driver.ok("ui.quit")
    with running_program(program, os.path.join(temp, "run"), display, [TEXT_PAGE],
                         FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        poll("page 1", lambda: first_page_ready(driver))
        driver.ok("ui.open", {"path": os.path.join(temp, FIRST)})
        poll("the fallbacks installed",
             lambda: driver.state()["interface_fallbacks"] == "installed", 60)
        settle(driver)
        check(not driver.state()["missing_glyph_drawn"], "the Chinese name draws a missing glyph")
        for name in NAMES:
            driver.ok("ui.open", {"path": os.path.join(temp, name)})
            # The state is read right after the first frame that shows the tab.
            poll(f"the tab of {name}", lambda: any(name[:-4] in label for label in tab_labels(driver)))
            check(not driver.state()["missing_glyph_drawn"],
                  f"the tab of {name} draws the missing-glyph sign")
        settle(driver)
        save_screenshot(driver, program, "e2e_korean_names_tabs.png", region=[0, 0, 1100, 40])

        driver.ok("ui.command", {"id": "bookmark.add"})
        poll("the new bookmark's field", lambda: [
            w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
            if w.get("value") == "Untitled"])
        for letter in BOOKMARK:
            driver.ok("ui.type", {"text": letter})
            settle(driver, 0.05, 1)
            check(not driver.state()["missing_glyph_drawn"],
                  f"typing {letter!r} of the bookmark draws the missing-glyph sign")
        driver.ok("ui.key", {"key": "Enter"})
        poll("the bookmark's row", lambda: [
            w for w in driver.ok("ui.inspect", {"query": BOOKMARK, "role": "ListItem"})["widgets"]])
        settle(driver)
        check(not driver.state()["missing_glyph_drawn"], "the bookmark's row draws the sign")
        save_screenshot(driver, program, "e2e_korean_names_bookmark.png")
        driver.ok("ui.key", {"key": "Escape"})
        driver.ok("ui.quit")


def main():
    if shutil.which("fc-list") is None or not korean_face_installed():
        print("no installed face maps Korean: skipped")
        return 77
    return run_on_xvfb("korean_names", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
