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
from automation_e2e import (run_on_xvfb, check, poll, running_program,  # noqa: E402
                            save_screenshot)
from unreadable_text_e2e import refused_click, unchanged  # noqa: E402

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
        refused_click(driver, document, PAGE_SIZE, ON_TEXT, OFF_TEXT, REFUSAL)
        poll("the offered recognition", lambda: driver.state().get("dialog") == "RecognizeText")
        unchanged(driver)
        save_screenshot(driver, program, "e2e_shape_text_click.png")
    with open(document, "rb") as f:
        check(f.read() == before, "the file changed")


def main():
    return run_on_xvfb("shape_text", ("Xvfb", "gs", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
