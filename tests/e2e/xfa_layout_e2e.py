#!/usr/bin/env python3
"""A dynamic XFA form laid out when opened, filled, saved and opened again, in the window.

Run by CTest from the repository root: xfa_layout_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb,
mutool, qpdf, pdftk or the shared corpus is missing. On a copy of the corpus's xfa-simple.pdf:
opening lays the form out without marking the tab changed, a value typed into its first field
is saved, qpdf accepts the file, pdftk reads the value back, the page on screen matches
mutool's drawing of the saved file, and all of it holds after reopening. The designer's form is
filled and saved the same way. Screenshots are saved in the build folder as e2e_xfa_layout_*.png.
"""

import base64
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (field_values, page_to_screen as screen, answer_unsaved_prompts, check,  # noqa: E402
                            click_widget, decode_png_rgba, labelled, poll, read_ppm, running_program, run_on_xvfb, save_screenshot,
                            settled_page, wait_for, CORPUS)

FORM = os.path.join(CORPUS, "forms", "xfa-simple.pdf")
DESIGNER = os.path.join(CORPUS, "forms", "xfa-dynamic-designer.pdf")
# Long enough that the compared part of the page holds plenty of drawn text.
VALUE = "Laid out from the template, typed and saved"


def document(driver):
    docs = [d for d in driver.state()["documents"] if d["active"]]
    return docs[0] if docs else None


def hide_field_highlights(driver):
    """Turns the view's field highlighting off (a setting that outlives the program), so that the
    page on screen is the page as any reader draws it."""
    if not labelled(driver, "Highlight fields"):
        click_widget(driver, poll("the highlight button",
                                  lambda: labelled(driver, "Hide field highlights"))[0])
    poll("the highlights hidden", lambda: labelled(driver, "Highlight fields"))


# Screen pixels per side of the blocks compared: thin Courier strokes drawn a pixel apart would
# differ everywhere pixel by pixel, while misplaced or missing text changes whole blocks.
BLOCK = 6


def page_blocks_difference(driver, temp, page, document):
    """The page on screen against `mutool draw` of `document` at the view's scale, compared as
    the mean grey of BLOCK x BLOCK squares over the visible page: the mean difference of all
    blocks and of the blocks where either picture has ink."""
    rect, scale = page["rect"], page["render_scale"]
    view = driver.state()["active"]["viewport"]
    # Inside the page's drawn border and the view, right of the floating tool strip, clear of
    # the scroll bars and of the passing notices at the window's foot.
    x0, y0 = max(rect[0], view[0] + 60) + 3, max(rect[1], view[1]) + 3
    x1, y1 = min(rect[2], view[2] - 20) - 3, min(rect[3], view[3] - 80) - 3
    shot = driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1]})
    width, height, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
    reference = os.path.join(temp, "reference.ppm")
    subprocess.run(["mutool", "draw", "-q", "-r", f"{72 * scale:.6f}", "-c", "rgb", "-o", reference,
                    document, str(page["page"])], check=True, stderr=subprocess.DEVNULL)
    ref_width, ref_height, ref_rows = read_ppm(reference)
    sx, sy = ref_width / (rect[2] - rect[0]), ref_height / (rect[3] - rect[1])
    left, top = round(x0), round(y0)
    total = ink_total = blocks = ink_blocks = 0
    for by in range(0, height - BLOCK + 1, BLOCK):
        for bx in range(0, width - BLOCK + 1, BLOCK):
            ours = theirs = 0
            for y in range(by, by + BLOCK):
                ry = min(int((top + y + 0.5 - rect[1]) * sy), ref_height - 1)
                for x in range(bx, bx + BLOCK):
                    rx = min(int((left + x + 0.5 - rect[0]) * sx), ref_width - 1)
                    ours += sum(rows[y][4 * x:4 * x + 3])
                    theirs += sum(ref_rows[ry][3 * rx:3 * rx + 3])
            ours, theirs = ours / (3 * BLOCK * BLOCK), theirs / (3 * BLOCK * BLOCK)
            total += abs(ours - theirs)
            blocks += 1
            if min(ours, theirs) < 235:
                ink_total += abs(ours - theirs)
                ink_blocks += 1
    check(blocks > 5000, f"too little of the page was compared ({blocks} blocks)")
    return total / blocks, ink_total / max(ink_blocks, 1), ink_blocks


def check_page_matches(driver, temp, page, saved, other):
    """The page on screen is mutool's drawing of the saved file, and not that of `other`."""
    mean, ink_mean, ink_blocks = page_blocks_difference(driver, temp, page, saved)
    print(f"page against mutool: mean block difference {mean:.2f}; {ink_blocks} inked blocks, "
          f"mean difference {ink_mean:.2f}")
    check(ink_blocks > 40, f"the saved page shows too little ({ink_blocks} inked blocks)")
    check(mean < 1.5 and ink_mean < 20, "the page on screen differs from mutool's drawing")
    # The measure tells pages apart: the file as it came, before its form was laid out, fails.
    other_mean, other_ink, _ = page_blocks_difference(driver, temp, page, other)
    print(f"page against the unsaved file: mean {other_mean:.2f}, inked {other_ink:.2f}")
    check(other_ink > 2 * ink_mean and other_ink > 20, "the comparison does not tell pages apart")


def body(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    form = os.path.join(work, "form.pdf")
    shutil.copyfile(FORM, form)
    os.chmod(form, 0o644)

    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the form tab", lambda: document(driver) and document(driver)["name"] == "form.pdf")
        page = poll("the laid-out page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_opened.png")
        # Laying the form out is part of opening it, not a change of the user's.
        check(not document(driver)["dirty"], "the laid-out form opened marked as changed")

        # The first field lies at [18 738 341.974 774] on the 612 x 792 page.
        driver.ok("ui.click", {"x": screen(page["rect"], 180, 756)[0],
                               "y": screen(page["rect"], 180, 756)[1]})
        driver.ok("ui.type", {"text": VALUE})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the typed value",
                 lambda a: a["canvas"]["last_edit"] and "TextField1" in a["canvas"]["last_edit"]
                 and not a["canvas"]["pending_edit"])
        page = poll("the filled page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_filled.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved form", lambda: not document(driver)["dirty"])
        check(subprocess.run(["qpdf", "--check", form], capture_output=True).returncode == 0,
              "qpdf --check of the saved form")
        values = field_values(form)
        check(values.get("TextField1") == VALUE, f"saved fields: {values}")
        check("TextField11" in values, f"saved fields: {values}")
        hide_field_highlights(driver)
        page = poll("the saved page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_saved.png")
        check_page_matches(driver, temp, page, form, FORM)
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)

    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": form})
        poll("the reopened tab", lambda: document(driver) and document(driver)["name"] == "form.pdf")
        hide_field_highlights(driver)
        page = poll("the reopened page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_reopened.png")
        check(not document(driver)["dirty"], "the reopened form opened marked as changed")
        check(field_values(form).get("TextField1") == VALUE, "the value after reopening")
        check_page_matches(driver, temp, page, form, FORM)

        # The designer's form, filled and saved, on screen as mutool draws the saved file.
        designer = os.path.join(work, "designer.pdf")
        shutil.copyfile(DESIGNER, designer)
        os.chmod(designer, 0o644)
        driver.ok("ui.open", {"path": designer})
        poll("the designer tab",
             lambda: document(driver) and document(driver)["name"] == "designer.pdf")
        page = poll("the designer page", lambda: settled_page(driver))
        at = screen(page["rect"], 159, 734)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        driver.ok("ui.type", {"text": VALUE})
        driver.ok("ui.key", {"key": "Enter"})
        wait_for(driver, "the designer value",
                 lambda a: a["canvas"]["last_edit"] and not a["canvas"]["pending_edit"])
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved designer form", lambda: not document(driver)["dirty"])
        poll("the saved designer page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_xfa_layout_designer.png")
        check(subprocess.run(["qpdf", "--check", designer], capture_output=True).returncode == 0,
              "qpdf --check of the saved designer form")
        check(field_values(designer).get("TextField1") == VALUE, "the designer's saved value")
        driver.ok("ui.quit")
        answer_unsaved_prompts(driver, app)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("xfa_layout", ("Xvfb", "mutool", "qpdf", "pdftk"), True, body))
