#!/usr/bin/env python3
"""The interface draws every character of its own languages, under a private X server.

Run by CTest from the repository root: interface_languages_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or Debian's CJK fonts are missing. With the installed fonts on (the default), the program is
launched in Japanese and then in Simplified Chinese on a document, and its Preferences language
list is opened in English: no frame draws the missing-glyph sign once the interface's fallback
faces are in (the Edit tab, the Open button, the bold Tools heading, every language's own name).
Screenshots are saved in the build folder as e2e_interface_languages_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, check, labelled, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot)

CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
DOCUMENT = os.path.join("tests", "data", "forms", "push-buttons.pdf")


def settled_glyphs(driver):
    """Once the fallback faces are read and installed (or never needed): whether the last frame
    drew the missing-glyph sign."""
    poll("the interface's fallback faces", lambda: driver.state().get("interface_fallbacks")
         in ("not needed", "installed"))
    settle(driver, 0.5)
    return driver.state()["missing_glyph_drawn"]


def run(program, temp, display):
    if not os.path.exists(CJK):
        print("Debian's CJK fonts are not installed: skipped")
        sys.exit(77)
    for tag in ("ja", "zh-hans"):
        with running_program(program, temp, display, ("--language", tag, os.path.abspath(DOCUMENT)),
                             FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
            driver.ok("ui.resize", {"width": 1440, "height": 920})
            poll(f"the {tag} interface", lambda: driver.state()["language"] == tag)
            poll("the document", lambda: driver.state()["documents"])
            driver.ok("ui.command", {"id": "edit.text"})
            missing = settled_glyphs(driver)
            save_screenshot(driver, program, f"e2e_interface_languages_{tag}.png")
            check(not missing, f"the {tag} interface draws the missing-glyph sign")

    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.resize", {"width": 1440, "height": 920})
        driver.ok("ui.command", {"id": "app.preferences"})
        poll("the Preferences window", lambda: driver.state()["dialog"] == "Preferences")
        driver.ok("ui.click", {"label": "Interface language"})
        poll("the language list", lambda: labelled(driver, "繁體中文") and labelled(driver, "日本語"))
        missing = settled_glyphs(driver)
        save_screenshot(driver, program, "e2e_interface_languages_list.png")
        check(not missing, "the language list draws the missing-glyph sign")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("interface_languages", ("Xvfb",), False, run))
