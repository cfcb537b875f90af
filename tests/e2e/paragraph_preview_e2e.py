#!/usr/bin/env python3
"""The open paragraph's preview breaks its lines where the commit will, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On copies of two documents: a click just
after the last word of a one-line heading printed by Chromium beside a picture, then words typed
on until the commit must wrap the heading short of the picture; and a click at the end of a long
line of an Enscript code listing, then a comment typed after it, which the commit keeps on that
line. Screenshots of the open preview while typing and of the committed page are saved in the
build folder as e2e_paragraph_preview_*.png; the saved file is read back with pdftotext: no word
of the heading reaches the picture, and the listing's line holds the comment. Then on the
browser page with links, words typed at the start of a line push a linked word onto the next
line of the open preview: no link-blue underline is left on screen where the word was. Then, on
a scan with a recognised text layer, a word typed at the end of each of two full lines: the
saved lines keep within the scan's column, and both are drawn in one font object. Then
ideographs the subset of a LibreOffice Chinese paragraph lacks are typed into it: the open
preview (e2e_paragraph_preview_chinese_typed.png) draws them in the serif face the saved file
embeds them from. Last, on a page an older Chromium printed, a sentence typed at the end of a
justified paragraph runs into the paragraph below: the question about it is shown whole inside
the window at its default size (e2e_paragraph_preview_question.png), and Keep saves the
paragraph justified, none of its words over another. And on such a page drawn with no space
glyphs, the format bar of a paragraph with text close above and below covers none of the page's
words and shows Justify (e2e_paragraph_preview_format_bar.png).
"""

import base64
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check, poll,
                            running_program, save_screenshot, settled_page, labelled,
                            click_widget, decode_png_rgba)  # noqa: E402

PICTURE_LEFT = 408.75  # the picture beside the heading, PDF points

# Document, its page size, the click (PDF points, y up: on the last letter of the line's last
# word), the typed text, and the screenshots' name.
CASES = [
    ("tests/data/paragraphs/chromium-picture-beside.pdf", (594.96, 841.92), (302.5, 773.5),
     " by the quay and the fish market", "beside_picture"),
    ("tests/data/producers/caret/enscript-listing.pdf", (595.0, 842.0), (400.5, 462.0),
     " /* in degrees */", "listing"),
]


def words_with_boxes(path):
    """(word, xMin, yMin, xMax) of the first page, as pdftotext -bbox reads them."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], check=True, capture_output=True,
                         text=True).stdout
    words = []
    for line in out.splitlines():
        line = line.strip()
        if not line.startswith("<word "):
            continue
        attrs = dict(part.split("=", 1) for part in line[6:line.index(">")].split())
        text = line[line.index(">") + 1:line.rindex("</word>")]
        words.append((text, float(attrs["xMin"].strip('"')), float(attrs["yMin"].strip('"')),
                      float(attrs["xMax"].strip('"'))))
    return words


def layout_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    for path, size, (x, y), typed, shot in CASES:
        document = os.path.join(work, os.path.basename(path))
        shutil.copyfile(path, document)
        os.chmod(document, 0o644)
        # Letters the heading's subset lacks are typed in an installed face, as for a user.
        with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
            driver.ok("ui.open", {"path": document})
            wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
            poll("the settled page", lambda: settled_page(driver))
            page = active(driver)["pages_on_screen"][0]["rect"]
            choose_tool(driver, "edit.edit_text", "edit-text")
            at = page_to_screen(page, x, y, size)
            driver.ok("ui.click", {"x": at[0], "y": at[1]})
            wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
            driver.ok("ui.key", {"key": "End"})
            driver.ok("ui.type", {"text": typed})
            # The commit of the typed text is made on a copy beside the frame; the preview then
            # draws the characters where it sets them.
            wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
            poll("the typed preview", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_paragraph_preview_{shot}_typed.png")
            driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
            # The heading's new line reaches the paragraph below: the question is answered Keep.
            if shot == "beside_picture":
                click_widget(driver, poll("the Keep answer", lambda: labelled(driver, "Keep"))[0])
            wait_for_commit(driver)
            poll("the redrawn page", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_paragraph_preview_{shot}_done.png")
            driver.ok("ui.command", {"id": "file.save"})
            poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
        if shot == "beside_picture":
            # The heading's first line, above the paragraph under it, stops short of the picture.
            for text, x0, top, x1 in words_with_boxes(document):
                if top < 70:
                    check(x1 < PICTURE_LEFT, f"{text!r} reaches the picture: {x1}")
            check("old harbour by the" in " ".join(layout_text(document).split()),
                  layout_text(document))
        else:
            lines = [line.strip() for line in layout_text(document).splitlines()]
            check(any(line.endswith("table[i].phase; /* in degrees */") for line in lines),
                  layout_text(document))


# The linked "old" at the end of a line of the second paragraph of the Chromium page: its
# underline band (pdftotext's box, y down), and a click on the line's first word.
LINKED_OLD = (376.3, 241.4, 391.9, 243.9)
LINE_START = (58.0, 841.92 - 238.0)


def link_blue_pixels(driver, page, box, size):
    """Link-blue pixels on screen inside the box (PDF points, y down)."""
    x0, y0 = page_to_screen(page, box[0], size[1] - box[1], size)
    x1, y1 = page_to_screen(page, box[2], size[1] - box[3], size)
    shot = driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1 + 1]})
    width, height, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
    blue = 0
    for row in rows:
        for i in range(0, width * 4, 4):
            r, g, b = row[i], row[i + 1], row[i + 2]
            blue += 1 if b > r + 60 and b > g + 60 else 0
    return blue


def underline_left_behind(program, temp, display):
    """Words typed at the start of a line push a linked word down in the open preview: the
    underline the page drew under it must not stay at its old place while typing."""
    path = "tests/data/paragraphs/chromium-picture-beside.pdf"
    size = (594.96, 841.92)
    document = os.path.join(temp, "work", "links-" + os.path.basename(path))
    shutil.copyfile(path, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        check(link_blue_pixels(driver, page, LINKED_OLD, size) > 0,
              "no underline found under the linked word before the edit")
        choose_tool(driver, "edit.edit_text", "edit-text")
        at = page_to_screen(page, LINE_START[0], LINE_START[1], size)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        driver.ok("ui.key", {"key": "Home"})
        driver.ok("ui.type", {"text": "all the very young "})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the typed preview", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_paragraph_preview_links_typed.png")
        left = link_blue_pixels(driver, page, LINKED_OLD, size)
        check(left == 0, f"the underline stays at the linked word's old place ({left} pixels)")


# Two lines of the scan's recognised text (clicks on their last words, PDF points, y up), the
# words typed at their ends, the words the saved lines end with, and the right edge of the scan's
# column they must keep within.
SCAN_LINES = [((380.0, 611.0), " brave", "with the brave"),
              ((380.0, 598.0), " daily", "Each page daily")]
SCAN_COLUMN_RIGHT = 388.08


def scan_lines_keep_to_the_column(program, temp, display):
    """Words typed at the end of two full lines of a scan's recognised text, each committed:
    the saved lines end inside the scan's column, and the two edits share one font."""
    path = "tests/data/producers/caret/tesseract-scan.pdf"
    size = (595.44, 842.4)
    document = os.path.join(temp, "work", os.path.basename(path))
    shutil.copyfile(path, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        choose_tool(driver, "edit.edit_text", "edit-text")
        for (x, y), typed, _ in SCAN_LINES:
            # The page moves on screen as the scan's notice comes and goes: placed afresh.
            page = active(driver)["pages_on_screen"][0]["rect"]
            at = page_to_screen(page, x, y, size)
            driver.ok("ui.click", {"x": at[0], "y": at[1]})
            wait_for(driver, "the open recognised line", lambda a: a["canvas"]["open_paragraph"])
            # Ctrl+End, not End: the line is previewed in rows, and until the worker's plan
            # arrives they may break a word or two early, so the end of a row can lie before
            # the line's last word.
            driver.ok("ui.key", {"key": "End", "modifiers": ["ctrl"]})
            driver.ok("ui.type", {"text": typed})
            driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
            wait_for_commit(driver, "the edited line")
            poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_paragraph_preview_scan_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    saved = " ".join(layout_text(document).split())
    for _, _, ending in SCAN_LINES:
        check(ending in saved, f"no line ends {ending!r}:\n{saved}")
    words = words_with_boxes(document)
    for typed in (t.strip() for _, t, _ in SCAN_LINES):
        placed = [w for w in words if w[0] == typed]
        check(placed, f"{typed!r} is not in the saved file")
        for text, x0, top, x1 in placed:
            check(x1 <= SCAN_COLUMN_RIGHT + 0.5, f"{text!r} runs past the column: {x1}")
    fonts = subprocess.run(["pdffonts", document], check=True, capture_output=True,
                           text=True).stdout.splitlines()[2:]
    check(len(fonts) == 2, "\n".join(fonts))
    with open(document, "rb") as f:
        written = f.read().count(b"/BaseFont /Helvetica")
    check(written == 1, f"{written} Helvetica fonts written")


def typed_ideographs(program, temp, display):
    """Ideographs the page's serif subset lacks, typed into the LibreOffice Chinese paragraph, are
    previewed while it is open in the serif face the commit embeds them from (the screenshot
    shows it); the saved file holds them, in a serif subset."""
    path = "tests/data/paragraphs/libreoffice-chinese.pdf"
    size = (340.157, 595.304)
    document = os.path.join(temp, "work", os.path.basename(path))
    shutil.copyfile(path, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        # On the last ideograph of the paragraph's first line.
        at = page_to_screen(page, 276.0, size[1] - 66.0, size)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": "龍鳳"})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the typed preview", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_paragraph_preview_chinese_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    text = layout_text(document)
    check("龍鳳" in "".join(text.split()), text)
    fonts = subprocess.run(["pdffonts", document], check=True, capture_output=True,
                           text=True).stdout
    check(any("Serif" in line and "Sans" not in line for line in fonts.splitlines()[2:]
              if "BAAAAA+" not in line), fonts)


# The older Chromium page: a click on the last word of its first paragraph, and a sentence typed
# after it that wraps onto a new line, which reaches the paragraph below.
BROWSER_PAGE = "tests/data/paragraphs/skia-glyph-steps.pdf"
BROWSER_LAST_WORD = (205.0, 792.0 - 160.8)
BROWSER_TYPED = " The records were bound in leather and kept in the harbour office until it closed."
QUESTION = "The text no longer fits its box and runs into the text below."


def question_on_a_browser_page(program, temp, display):
    """A sentence typed at the end of a justified browser paragraph runs into the paragraph below:
    the question about it is shown whole inside the window at its default size (the screenshot
    e2e_paragraph_preview_question.png shows it), and Keep saves the paragraph with its lines
    but the last one still reaching its right edge."""
    size = (612.0, 792.0)
    document = os.path.join(temp, "work", os.path.basename(BROWSER_PAGE))
    shutil.copyfile(BROWSER_PAGE, document)
    os.chmod(document, 0o644)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        at = page_to_screen(page, BROWSER_LAST_WORD[0], BROWSER_LAST_WORD[1], size)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.type", {"text": BROWSER_TYPED})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        keep = poll("the Keep answer", lambda: labelled(driver, "Keep"))[0]
        undo = labelled(driver, "Undo")[0]
        save_screenshot(driver, program, "e2e_paragraph_preview_question.png")
        shot = driver.ok("ui.screenshot")
        width, height, _ = decode_png_rgba(base64.b64decode(shot["png_base64"]))
        question = labelled(driver, QUESTION, "Label")
        check(question, "the question is not shown whole")
        box = question[0]["rect"]
        for name, rect in (("question", box), ("Keep", keep["rect"]), ("Undo", undo["rect"])):
            check(0 <= rect[0] and rect[2] <= width and 0 <= rect[1] and rect[3] <= height,
                  f"the {name} runs out of the {width}x{height} window: {rect}")
        check(keep["rect"][1] >= box[3] and undo["rect"][2] > keep["rect"][2],
              f"the answers are not below the question: {keep['rect']} {undo['rect']} {box}")
        click_widget(driver, keep)
        wait_for_commit(driver)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    text = " ".join(layout_text(document).split())
    check("over more than a century." + BROWSER_TYPED + " The early volumes" in text, text)
    # The paragraph's lines, read from the saved file: each but the last ends at the right edge,
    # and none of its words runs over the next one.
    rows = {}
    for word, x0, top, x1 in words_with_boxes(document):
        if 95 < top < 175:
            rows.setdefault(round(top), []).append((x0, x1, word))
    check(len(rows) == 6, f"the paragraph has {len(rows)} lines: {rows}")
    for number, (top, words) in enumerate(sorted(rows.items())):
        words.sort()
        if number + 1 < len(rows):
            check(abs(words[-1][1] - 540.0) < 1.0, f"line {number + 1} ends at {words[-1][1]}")
        for (_, end, a), (start, _, b) in zip(words, words[1:]):
            check(start - end > 1.0, f"{a!r} and {b!r} run together: {start - end:.2f} pt")


# The same kind of page drawn glyph by glyph with no space glyphs; its second paragraph lies
# close under the first and over a heading, and the view's margins beside it are narrower than the
# format bar's row.
GAPS_PAGE = "tests/data/paragraphs/skia-word-gaps.pdf"
GAPS_SECOND_PARAGRAPH = (300.0, 792.0 - 214.0)  # PDF points, y up: a word of its third line


def format_bar_clear_of_the_text(program, temp, display):
    """The format bar of a justified paragraph with text close above and below covers none of the
    page's words (e2e_paragraph_preview_format_bar.png) and shows the paragraph's alignment."""
    size = (612.0, 792.0)
    document = os.path.join(temp, "work", os.path.basename(GAPS_PAGE))
    shutil.copyfile(GAPS_PAGE, document)
    os.chmod(document, 0o644)
    words = words_with_boxes(document)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        choose_tool(driver, "edit.edit_text", "edit-text")
        at = page_to_screen(page, GAPS_SECOND_PARAGRAPH[0], GAPS_SECOND_PARAGRAPH[1], size)
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        wait_for(driver, "the open paragraph", lambda a: a["canvas"]["open_paragraph"])
        poll("the settled page", lambda: settled_page(driver))
        # The bar's buttons, not the Tools panel's: those right of the page's left edge.
        bar = [w for name in ("B", "I") for w in labelled(driver, name) if w["rect"][0] > page[0]]
        check(len(bar) == 2, f"the format bar's B and I: {bar}")
        save_screenshot(driver, program, "e2e_paragraph_preview_format_bar.png")
        justify = [w for w in labelled(driver, "Justify") if w["rect"][0] > page[0]]
        check(justify and justify[0]["selected"], f"the bar doesn't show Justify: {justify}")
        for word, x0, top, x1 in words:
            # pdftotext's box runs from the top of the line down 1.1 of its size.
            corners = [page_to_screen(page, x, 792.0 - y, size) for x, y in ((x0, top), (x1, top + 10))]
            box = (min(c[0] for c in corners), min(c[1] for c in corners),
                   max(c[0] for c in corners), max(c[1] for c in corners))
            for button in bar:
                r = button["rect"]
                check(r[2] <= box[0] or box[2] <= r[0] or r[3] <= box[1] or box[3] <= r[1],
                      f"the bar's {button['label']} {r} covers {word!r} {box}")


def run_all(program, temp, display):
    run(program, temp, display)
    underline_left_behind(program, temp, display)
    scan_lines_keep_to_the_column(program, temp, display)
    typed_ideographs(program, temp, display)
    question_on_a_browser_page(program, temp, display)
    format_bar_clear_of_the_text(program, temp, display)


def main():
    return run_on_xvfb("paragraph_preview", ("Xvfb", "pdftotext"), False, run_all)


if __name__ == "__main__":
    sys.exit(main())
