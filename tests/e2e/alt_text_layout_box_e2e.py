#!/usr/bin/env python3
"""Set Alternate Text on a page tagged as LibreOffice tags it, under a private X server: the
figure's picture is marked as an artifact and its own marked content paints nothing, so only
the figure's layout BBox says where it is; the dialog's preview shows the picture cut from
there (a dark square) rather than "No preview". A screenshot is saved in the build folder as
e2e_alt_text_layout_box.png.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (answer_unsaved_prompts, check, click_widget, poll,  # noqa: E402
                            run_on_xvfb, running_program, save_screenshot, settled_page,
                            shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402


def write_tagged_page(path):
    """One page whose 144 x 144 point dark picture is an artifact; its Figure has /A BBox."""
    content = (b"/Figure <</MCID 0>> BDC EMC "
               b"/Artifact BMC q 144 0 0 144 200 500 cm /Im1 Do Q EMC")
    objs = {
        1: "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /StructTreeRoot 6 0 R >>",
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Resources << /XObject << /Im1 5 0 R >> >> /StructParents 0 >>",
        4: b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        5: b"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
           b"/BitsPerComponent 8 /Length 1 >>\nstream\n\x20\nendstream",
        6: "<< /Type /StructTreeRoot /K [7 0 R] /ParentTree << /Nums [0 [8 0 R]] >> >>",
        7: "<< /Type /StructElem /S /Document /P 6 0 R /K [8 0 R] >>",
        8: "<< /Type /StructElem /S /Figure /P 7 0 R /Pg 3 0 R /K 0 "
           "/A << /O /Layout /Placement /Block /BBox [200 500 344 644] >> >>",
    }
    write_pdf(path, objs)


def rail_entry(driver, label):
    return [w for w in driver.ok("ui.inspect", {"query": label, "role": "button"})["widgets"]
            if w.get("label") == label]


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    tagged = os.path.join(work, "writer tagged.pdf")
    write_tagged_page(tagged)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.resize", {"width": 1400, "height": 1000})
        driver.ok("ui.open", {"path": tagged})
        poll("the tagged file", lambda: (shown_document(driver) or {}).get("name")
             == os.path.basename(tagged))
        poll("its page", lambda: settled_page(driver))
        driver.ok("ui.command", {"id": "a11y.alt_text"})
        poll("the dialog", lambda: rail_entry(driver, "Save & Close"))
        # The preview is cut on a worker; give it a moment before the picture is taken.
        time.sleep(2)
        settled_page(driver)
        save_screenshot(driver, program, "e2e_alt_text_layout_box.png")
        click_widget(driver, rail_entry(driver, "Cancel")[0])
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app, "Don't Save")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("alt_text_layout_box", ("Xvfb",), True, body))
