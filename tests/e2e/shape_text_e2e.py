#!/usr/bin/env python3
"""Edit text & images over letters drawn as filled outlines, under Xvfb.

Skips (exit 77) when Xvfb or Ghostscript is missing. Ghostscript writes a page of two lines
with its fonts turned into outlines (every glyph a filled path, no text object), as a
PostScript printer path through ps2pdf does. With the tool, over the letters the pointer is the
text cursor; a click on them says that the text is drawn as shapes, opens no paragraph, offers
text recognition of that page and leaves the file unchanged. The screenshot after the click is
saved in the build folder as e2e_shape_text_click.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page)  # noqa: E402

PAGE_SIZE = (300.0, 130.0)
PROGRAM = b"""%!PS
<< /PageSize [300 130] >> setpagedevice
/Times-Roman findfont 18 scalefont setfont
30 80 moveto (Shapes of letters) show
30 50 moveto (drawn as outlines) show
showpage
"""
REFUSAL = ("This text is drawn as shapes and can't be edited as text. Recognize Text can turn it "
           "into text you can edit.")
ON_TEXT = (62.0, 85.0)    # in "Shapes" on the first line (PDF points, y up)
OFF_TEXT = (150.0, 15.0)  # below the last line


def outlined_page(temp):
    source = os.path.join(temp, "outlined.ps")
    document = os.path.join(temp, "outlined.pdf")
    with open(source, "wb") as f:
        f.write(PROGRAM)
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNoOutputFonts",
                    "-sDEVICE=pdfwrite", f"-sOutputFile={document}", source], check=True)
    words = subprocess.run(["pdftotext", document, "-"], check=True, capture_output=True,
                           text=True).stdout
    check(not words.strip(), f"the outlined page has text: {words!r}")
    return document


def run(program, temp, display):
    document = outlined_page(temp)
    with open(document, "rb") as f:
        before = f.read()
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")

        def cursor_at(point):
            at = page_to_screen(page, *point, PAGE_SIZE)
            driver.ok("ui.move", {"x": at[0], "y": at[1]})
            return poll("the pointer's cursor", lambda: active(driver)["canvas"]["cursor"]
                        if driver.state()["active"] else None)

        check(cursor_at(OFF_TEXT) == "default", "the cursor off the text")
        poll("the text cursor over the letters", lambda: cursor_at(ON_TEXT) == "text")
        at = page_to_screen(page, *ON_TEXT, PAGE_SIZE)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        state = poll("the refusal", lambda: (lambda s: s if s.get("notice") == REFUSAL else None)(
            driver.state()))
        check(state["notice_error"], "the refusal is said as an error")
        poll("the offered recognition", lambda: driver.state().get("dialog") == "RecognizeText")
        canvas = active(driver)["canvas"]
        check(not canvas["open_paragraph"], f"a paragraph opened: {canvas['open_paragraph']}")
        check(not canvas["pending_edit"] and not canvas["last_edit"],
              f"an edit was made: {canvas['pending_edit']!r} {canvas['last_edit']!r}")
        check(not driver.state()["documents"][0]["dirty"], "the document is marked changed")
        save_screenshot(driver, program, "e2e_shape_text_click.png")
    with open(document, "rb") as f:
        check(f.read() == before, "the file changed")


def main():
    return run_on_xvfb("shape_text", ("Xvfb", "gs", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
