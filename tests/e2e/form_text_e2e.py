#!/usr/bin/env python3
"""Edit text & images over text drawn inside a placed template (a Form XObject), under Xvfb.

Skips (exit 77) when Xvfb or qpdf is missing. The page is made as FPDI makes an imported page:
its whole content is one placed template whose own content draws the words. With the tool the
pointer over the words is the text cursor, and a click says that the text belongs to the placed
graphic and only the page's own text is edited; no paragraph opens and the file stays as it
was. The screenshot after the click is saved in the build folder as e2e_form_text_click.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, check, choose_tool, page_to_screen, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page, wait_for, write_pdf)
from unreadable_text_e2e import unchanged  # noqa: E402

PAGE_SIZE = (300.0, 130.0)
REFUSAL = ("This text is part of a graphic placed on the page (a form XObject), and only the "
           "page's own text can be edited. Click beside the text to select the graphic.")
ON_TEXT = (60.0, 85.0)    # in "Template" (PDF points, y up)


def templated_page(temp):
    """A page whose content only places a template that holds the words, checked by qpdf."""
    form = b"BT /F1 18 Tf 30 80 Td (Template words) Tj 0 -30 Td (on a placed page) Tj ET"
    page = b"q 1 0 0 1 0 0 cm /TPL0 Do Q"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 130] /Contents 4 0 R "
        b"/Resources << /XObject << /TPL0 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n%s\nendstream" % (len(page), page),
        b"<< /Type /XObject /Subtype /Form /BBox [0 0 300 130] /Resources << /Font << /F1 6 0 R "
        b">> >> /Length %d >>\nstream\n%s\nendstream" % (len(form), form),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
    document = os.path.join(temp, "templated.pdf")
    write_pdf(document, objects)
    subprocess.run(["qpdf", "--check", document], check=True, capture_output=True)
    return document


def run(program, temp, display):
    document = templated_page(temp)
    with open(document, "rb") as f:
        before = f.read()
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        # The template covers the page, so off its words the pointer is the graphic's.
        at = page_to_screen(page, *ON_TEXT, PAGE_SIZE)
        driver.ok("ui.move", {"x": at[0], "y": at[1]})
        poll("the text cursor over the words",
             lambda: active(driver)["canvas"]["cursor"] == "text")
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        state = poll("the refusal", lambda: (lambda s: s if s.get("notice") == REFUSAL else None)(
            driver.state()))
        check(state["notice_error"], "the refusal is said as an error")
        unchanged(driver)
        save_screenshot(driver, program, "e2e_form_text_click.png")
    with open(document, "rb") as f:
        check(f.read() == before, "the file changed")


def main():
    return run_on_xvfb("form_text", ("Xvfb", "qpdf"), False, run)


if __name__ == "__main__":
    sys.exit(main())
