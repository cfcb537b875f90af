#!/usr/bin/env python3
"""A typed Fill & Sign signature names the letters its typeface can't draw, under Xvfb.

Run by CTest from the repository root: typed_signature_letters_e2e.py PROGRAM. Exits 77
(skipped) when Xvfb or the shared corpus is missing. With no saved signature the signature tool
opens the editor. A name with Greek letters after Latin ones, and one of Greek letters only, are
typed in turn: each time the Type tab names the first letter the typeface lacks and Apply stays
disabled, so no mark that silently lacks letters is made. A Latin name then clears the message
and Apply, pressed, makes the signature; placed on the page it is one comment. Screenshots are
saved in the build folder as e2e_typed_signature_letters_*.png.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, comments, labelled, page_to_screen, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page)
from fill_sign_e2e import click, dialog, widget  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "structure", "minimal.pdf")
FIELD = "Type your signature."


def lacking_note(driver):
    return [w for w in driver.ok("ui.inspect", {"query": "The signature typeface can't draw"})
            ["widgets"]]


def apply_enabled(driver):
    return any(w.get("enabled", True) for w in labelled(driver, "Apply", "Button"))


def type_name(driver, name):
    field = widget(driver, FIELD, "TextInput")
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": name})
    poll(f"the typed {name!r}",
         lambda: widget(driver, FIELD, "TextInput").get("value") == name or None)


def run(program, temp, display):
    document = os.path.join(temp, "minimal.pdf")
    shutil.copyfile(DOCUMENT, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display) as (_, driver):
        driver.ok("ui.open", {"path": document})
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "sign.fill.signature"})
        poll("the editor", lambda: dialog(driver) == "Signature" or None)
        for name, letter, shot in (("mara \u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u03a0.",
                                    "\u201c\u0393\u201d (U+0393)", "mixed"),
                                   ("\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2", "(U+0393)",
                                    "greek")):
            type_name(driver, name)
            note = poll(f"the note for {name!r}", lambda: lacking_note(driver))
            check(letter in note[0]["label"], f"the note names another letter: {note[0]['label']}")
            check(not apply_enabled(driver), f"Apply is enabled for {name!r}")
            save_screenshot(driver, program, f"e2e_typed_signature_letters_{shot}.png")
        type_name(driver, "mara Lee")
        poll("the note gone", lambda: not lacking_note(driver))
        check(apply_enabled(driver), "Apply stays disabled for a Latin name")
        click(driver, "Apply", "Button")
        poll("the closed editor", lambda: dialog(driver) is None or None)
        page = poll("the settled page", lambda: settled_page(driver))["rect"]
        x, y = page_to_screen(page, 100.0, 600.0)
        driver.ok("ui.click", {"x": x, "y": y})
        poll("the placed signature", lambda: len(comments(driver)) == 1 or None)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("typed_signature_letters", ("Xvfb",), True, run))
