#!/usr/bin/env python3
"""A word typed, deleted and replaced in a justified middle line, through the window, under Xvfb.

Skips (exit 77) when Xvfb or pdftotext is missing. On copies of Chromium pages, whose glyphs are
each placed by a move of their own in a two-byte font: a click in a line of a justified paragraph
with Edit text & images, the caret walked to a word, a word typed before it, the word before it
deleted, or the word replaced, or words typed at the paragraph's end that run on into the
paragraph below, or a word typed in a paragraph justified short of a float and then wider; Enter,
and the file saved. pdftotext -bbox then reads it: the lines the edit did not reach keep their
gaps within 0.3 pt, every line of the paragraph but its last still ends at its right edge, or at
the nearer one it ended at, within 1 pt, and no two words on a line touch or overprint. The
question asked when the text runs into the paragraph below shows its whole text. Then on a groff
page run through ps2pdf, words typed after a word of the second line: no blank row between the
lines of the open paragraph fills while its preview is shown, and the saved lines keep their word
spaces. Screenshots are saved in the build folder as e2e_justified_retype_*.png.
"""

import base64
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, paragraph_committed, page_to_screen, choose_tool, active, wait_for, run_on_xvfb, check,
                            poll, running_program, save_screenshot, settled_page, labelled,
                            click_widget, click_until_open_paragraph, decode_png_rgba)  # noqa: E402
from paragraph_preview_e2e import words_with_boxes  # noqa: E402

CHROMIUM = "tests/data/paragraphs/chromium-picture-beside.pdf"
CHROMIUM_SIZE = (594.96, 841.92)
# The paragraph "The walk starts ...": how it begins and its last words; the click on its fourth
# line, "gulls wait on every post. After the market the path turns towards".
WALK = (("The", "walk", "starts"), ("town.", "on."))
MIDDLE_LINE = (60.0, 841.92 - 127.0)
LAST_LINE = (60.0, 841.92 - 193.0)

# A page of the same construct whose paragraph "Several members ..." is justified short of a
# float beside its first lines, then to the page's measure; the click on its second line, "with
# those who lost their early sowings. A list is".
SIDEBAR = "tests/data/paragraphs/chromium-sidebar.pdf"
SEVERAL = (("Several", "members", "have"), ("time.",))
SIDEBAR_LINE = (70.0, 841.92 - 258.0)

# The edit's name, the page, its paragraph, the click, the caret's place in its line (characters
# from the line's start, None for its end), how many characters Shift selects after it, how many
# Backspace deletes before it, and what is typed. "wrapped" runs on to a new line, into the
# paragraph below.
EDITS = [
    ("typed", CHROMIUM, WALK, MIDDLE_LINE, 36, 0, 0, "old "),        # "After the old market"
    ("deleted", CHROMIUM, WALK, MIDDLE_LINE, 20, 0, 6, ""),          # "on post."
    ("replaced", CHROMIUM, WALK, MIDDLE_LINE, 36, 6, 0, "harbour"),  # "After the harbour the path"
    ("wrapped", CHROMIUM, WALK, LAST_LINE, None, 0, 0, " From there the path goes on."),
    # "who already lost": "A list is" goes down through the narrow line below.
    ("float", SIDEBAR, SEVERAL, SIDEBAR_LINE, 15, 0, 0, "already "),
    ("float_deleted", SIDEBAR, SEVERAL, SIDEBAR_LINE, 15, 0, 4, ""),         # "those lost"
    ("float_replaced", SIDEBAR, SEVERAL, SIDEBAR_LINE, 15, 4, 0, "missed"),  # "who missed their"
]

GROFF = "tests/data/producers/caret/groff-ps2pdf.pdf"
GROFF_SIZE = (595.0, 842.0)
GROFF_PARAGRAPH = (("The", "harbour", "at"), ("again.",))
# The second line, "larger ships, and whenever a ship ...": the caret after "whenever".
GROFF_LINE = (100.0, 842.0 - 25.0)
GROFF_AFTER = 26


def lines_of(words):
    """The page's words grouped into lines by their top, in reading order: (top, [(text, x0, x1)])."""
    lines = []
    for text, x0, top, x1 in words:
        if lines and abs(lines[-1][0] - top) < 1.0:
            lines[-1][1].append((text, x0, x1))
        else:
            lines.append((top, [(text, x0, x1)]))
    return lines


def gaps(line):
    return [b[1] - a[2] for a, b in zip(line, line[1:])]


def paragraph_lines(path, paragraph):
    """The lines of the paragraph, from the one it begins with down to the first ending with one
    of its last words (the typed one ends it when typed at its end)."""
    begins, last_words = paragraph
    lines = [words for _, words in lines_of(words_with_boxes(path))]
    first = next(i for i, words in enumerate(lines) if tuple(w[0] for w in words[:3]) == begins)
    last = next(i for i in range(first, len(lines)) if lines[i][-1][0] in last_words)
    return lines[first:last + 1]


def judge_saved(original, saved, name, paragraph):
    old_lines = paragraph_lines(original, paragraph)
    before = {tuple(w[0] for w in words): words for words in old_lines}
    # The paragraph's right edge, and where each line ended: one beside a float ends nearer.
    ends = [words[-1][2] for words in old_lines]
    edge = max(ends)
    lines = paragraph_lines(saved, paragraph)
    for words in lines:
        texts = tuple(w[0] for w in words)
        # 1.5 pt is a seventh of the paragraph's size: less is two words glued or drawn over
        # each other.
        for (a, _, _), (b, _, _), gap in zip(words, words[1:], gaps(words)):
            check(gap > 1.5, f"{name}: {a!r} and {b!r} are {gap:.2f} pt apart")
        was = before.get(texts)
        if was:
            for g, (old, new) in enumerate(zip(gaps(was), gaps(words))):
                check(abs(old - new) <= 0.3, f"{name}: gap {g} of {' '.join(texts)!r} moved "
                      f"from {old:.2f} to {new:.2f} pt")
    for i, words in enumerate(lines[:-1]):
        was = ends[min(i, len(ends) - 2)]
        check(min(abs(words[-1][2] - edge), abs(words[-1][2] - was)) <= 1.0,
              f"{name}: the line {' '.join(w[0] for w in words)!r} ends at {words[-1][2]:.2f}, "
              f"not at the edge {edge:.2f} nor at {was:.2f}")
    return lines


def finish_edit(driver, program, shot):
    """Enter ends the editing; a question about the paragraph below, if asked, is answered Keep
    after its text is checked whole. Whether it was asked."""
    driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})

    def ended_or_asked():
        keep = labelled(driver, "Keep")
        if keep:
            return keep
        return paragraph_committed(active(driver))
    answer = poll("the edited paragraph or the question", ended_or_asked)
    if not isinstance(answer, list):
        wait_for_commit(driver)
        return False
    save_screenshot(driver, program, f"e2e_justified_retype_{shot}_question.png")
    question = [w.get("label") or "" for w in driver.ok("ui.inspect", {"query": "no longer fits"})["widgets"]]
    check(question, "the question has no text")
    check(not any("…" in text for text in question), f"the question's text is cut: {question!r}")
    click_widget(driver, answer[0])
    wait_for_commit(driver)
    return True


def open_at(driver, document, size, point):
    driver.ok("ui.open", {"path": document})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.edit_text", "edit-text")
    click_until_open_paragraph(driver, page_to_screen(page, *point, size), "the open paragraph")
    wait_for(driver, "the paragraph's caret", lambda a: a["canvas"]["paragraph_typing"])
    return page


def caret_to(driver, at):
    if at is None:
        driver.ok("ui.key", {"key": "End"})
        return
    driver.ok("ui.key", {"key": "Home"})
    for _ in range(at):
        driver.ok("ui.key", {"key": "ArrowRight"})


def save(driver):
    driver.ok("ui.command", {"id": "file.save"})
    poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])


def copy_of(temp, path, name):
    document = os.path.join(temp, "work", f"{name}.pdf")
    shutil.copyfile(path, document)
    os.chmod(document, 0o644)
    return document


def chromium_edits(program, temp, display):
    for name, path, paragraph, click, at, select, back, typed in EDITS:
        document = copy_of(temp, path, name)
        with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
            open_at(driver, document, CHROMIUM_SIZE, click)
            caret_to(driver, at)
            for _ in range(select):
                driver.ok("ui.key", {"key": "ArrowRight", "modifiers": ["shift"]})
            for _ in range(back):
                driver.ok("ui.key", {"key": "Backspace"})
            if typed:
                driver.ok("ui.type", {"text": typed})
            wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
            poll("the edited preview", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_justified_retype_{name}_open.png")
            asked = finish_edit(driver, program, name)
            check(asked == (name == "wrapped"), f"{name}: the question was asked: {asked}")
            poll("the redrawn page", lambda: settled_page(driver))
            save_screenshot(driver, program, f"e2e_justified_retype_{name}_done.png")
            save(driver)
        judge_saved(path, document, name, paragraph)


def blank_rows(driver, page, size, paragraph_box):
    """The rows of the screen without dark pixels over the paragraph's box (PDF points, y up)."""
    x0, y0 = page_to_screen(page, paragraph_box[0], paragraph_box[3], size)
    x1, y1 = page_to_screen(page, paragraph_box[2], paragraph_box[1], size)
    shot = driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1]})
    width, _, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
    return {y for y, row in enumerate(rows)
            if not any(max(row[i:i + 3]) < 110 for i in range(0, width * 4, 4))}


def groff_preview(program, temp, display):
    """Words typed after "whenever": the open preview keeps its lines apart, as the page drew them,
    and the saved lines keep their word spaces."""
    document = copy_of(temp, GROFF, "groff")
    # Inside the paragraph's frame, from its first line's top to its last line's foot.
    box = (73.0, 842.0 - 94.0, 388.0, 842.0 - 5.0)
    with running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (app, driver):
        page = open_at(driver, document, GROFF_SIZE, GROFF_LINE)
        caret_to(driver, GROFF_AFTER)
        poll("the open paragraph drawn", lambda: settled_page(driver))
        apart = blank_rows(driver, page, GROFF_SIZE, box)
        check(apart, "no blank row between the open paragraph's lines")
        driver.ok("ui.type", {"text": " and depth"})
        wait_for(driver, "the committed layout", lambda a: a["canvas"]["paragraph_preview_laid"])
        poll("the typed preview", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_justified_retype_groff_open.png")
        filled = sorted(apart - blank_rows(driver, page, GROFF_SIZE, box))
        check(not filled, f"the open preview's lines run into each other over rows {filled}")
        finish_edit(driver, program, "groff")
        poll("the redrawn page", lambda: settled_page(driver))
        save_screenshot(driver, program, "e2e_justified_retype_groff_done.png")
        save(driver)
    lines = judge_saved(GROFF, document, "groff", GROFF_PARAGRAPH)
    text = " ".join(w[0] for words in lines for w in words)
    for words in ("whenever and depth a ship", "high water, the tide"):
        check(words in text, f"{words!r} not in the saved paragraph: {text!r}")


def run(program, temp, display):
    os.makedirs(os.path.join(temp, "work"))
    chromium_edits(program, temp, display)
    groff_preview(program, temp, display)


def main():
    return run_on_xvfb("justified_retype", ("Xvfb", "pdftotext"), False, run)


if __name__ == "__main__":
    sys.exit(main())
