#!/usr/bin/env python3
"""The users' own edits on the users' own files, through the window, under Xvfb.

Run by CTest from the repository root: paragraph_users_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, pdftotext or the shared corpus is missing. On copies of the three files in
from-users/ a click with Edit text & images lands after a word, the user types or presses
Backspace, Enter commits and Save writes the file, which pdftotext -bbox reads back:

- the iLovePDF report at 62 %: " notably" after "moving", " slightly" deleted (nine Backspaces
  after it), "maintain" replaced by "keep". Its glyphs are each a string with a tightening
  offset, and rows set again once lost their word spaces (0.23 pt gaps). In the right column,
  "notably " typed before "acceptable" brings the range "10-" / "12x" onto one row, which once
  lost its hyphen ("1012x").
- the Chrome page: " notably" after "opening", " natively" deleted, "displaying" replaced by
  "showing". Its lines are each a tagged sequence; the paragraph once opened as one line, the
  insert asked whether to keep text running into the text below, and re-set lines fell short.
- the pdfeTeX paper: the title's "Trace-based" replaced by "Quokka-based" ("Dynamic" stays on
  the title's first line, the gaps stay), "XX " typed before "We present" (the compound
  "mixed-mode", broken at a line's end, keeps its hyphen).
- MuPDF's page of two label lines ("OK:", "NG:", a tab and a symbol each) above a sentence and a
  hidden line: "fine " typed before the "OK:" line's symbol. The four lines once opened as one justified paragraph
  (the format bar showing Justify) and the commit set them again as one; now the bar doesn't show
  Justify, and every row but the edited one reads as it did.
- the LaTeX page Ghostscript distilled: "foundational " deleted before "approach" (fifteen
  Backspaces, the hyphen and the line break two of them) brings the bold "flavor", whose subset
  keeps the "fl" glyph and no "f", up a line: no font is added for it, and the page's rounded
  highlight behind "to interval … on them." (a form drawn over the text) follows those words.

In the paragraph's rows after the edit: no word gap under 1 pt; on the ragged report the median
gap within 0.3 pt of the one before, on the justified pages re-set rows but the last reaching
the right edge the untouched rows reach; rows after the first starting where the page's did;
rows whose words are unchanged within 0.5 pt of where they were (but where typing before the
paper's paragraph sets all of it again); no question whether to keep text running into the text below.
Screenshots while open and after the commit are saved in the build folder as
e2e_paragraph_users_*.png.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (wait_for_commit, active, check, choose_tool, click_until_open_paragraph,  # noqa: E402
                            font_names, labelled, page_to_screen, poll, read_ppm, run_on_xvfb, running_program,
                            save_screenshot, settled_page, wait_for, CORPUS)

USERS = os.path.join(CORPUS, "from-users")
REPORT = "chrome-text-selection-markedContent.pdf"
WIKI = "pdfjs_wikipedia.pdf"
PAPER = "tracemonkey.pdf"
LATEX = "bug1873345.pdf"
LABELS = "issue10529.pdf"
OVERFLOW = "The text no longer fits its box and runs into the text below."

# File, zoom, the word the click lands in (its first in the paragraph's box; the caret after it,
# or before it for a word starting with "^"), Left presses, Backspaces, the text typed, the
# paragraph's box (PDF points, y down as pdftotext gives it), whether its rows are justified,
# the words the saved page must hold and must not hold. At 62 % the quick bar lies over the
# report's left margin, so its delete and replace are clicked further right and reached with
# the Left key. The report's box is its left column's paragraph, the Chrome page's its one
# justified paragraph beside the infobox, the paper's the title and the abstract's right column.
CASES = [
    (REPORT, "62%", "moving", 0, 0, " notably", (20, 300, 330, 460), False,
     "moving notably in", None, "report_insert"),
    (REPORT, "62%", "supported", 10, 9, "", (20, 300, 330, 460), False,
     "was supported by", None, "report_delete"),
    (REPORT, "62%", "profitability,", 15, 8, "keep", (20, 300, 330, 460), False,
     "to keep profitability", None, "report_replace"),
    (REPORT, "62%", "^acceptable", 0, 0, "notably ", (330, 328, 660, 520), False,
     "(EV/EBIT: 10-12x, P/E: 10-12x)", "1012x", "report_range"),
    (WIKI, "100%", "opening", 0, 0, " notably", (30, 290, 392, 385), True,
     "opening notably PDF", None, "wiki_insert"),
    (WIKI, "100%", "natively", 0, 9, "", (30, 290, 392, 385), True,
     "documents in the web", None, "wiki_delete"),
    (WIKI, "100%", "displaying", 0, 10, "showing", (30, 290, 392, 385), True,
     "for showing the", None, "wiki_replace"),
    (PAPER, "100%", "Trace-based", 0, 11, "Quokka-based", (60, 60, 560, 112), False,
     "Quokka-based Just-in-Time", None, "paper_title"),
    (PAPER, "100%", "^We", 0, 0, "XX ", (310, 500, 570, 586.5), True,
     "XX We present", "mixedmode", "paper_compound"),
    (LATEX, "100%", "^approach", 0, 15, "", (120, 240, 490, 300), True,
     "particular approach", None, "latex_bold"),
    (LABELS, "62%", "^\u263a", 0, 0, "fine ", (40, 40, 400, 120), False,
     "OK: fine", None, "labels_insert"),
]


def words(path):
    """The first page's words as pdftotext -bbox reads them: x0, y0, x1, y1 (y down), text."""
    out = subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", "-bbox", path, "-"],
                         check=True, capture_output=True, text=True).stdout
    pattern = r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>'
    return [(float(m[1]), float(m[2]), float(m[3]), float(m[4]), m[5])
            for m in re.finditer(pattern, out)]


def rows(path, box):
    """The words inside `box`, in rows top to bottom, each left to right."""
    inside = sorted((w for w in words(path) if w[0] >= box[0] and w[2] <= box[2]
                     and w[1] >= box[1] and w[3] <= box[3]), key=lambda w: w[1])
    grouped = []
    for w in inside:
        if not grouped or w[1] - grouped[-1][0][1] > 2:
            grouped.append([])
        grouped[-1].append(w)
    return [sorted(r) for r in grouped]


def gaps(row):
    return [b[0] - a[2] for a, b in zip(row, row[1:])]


def text_of(row):
    return " ".join(w[4] for w in row)


def measure(before, after, justified):
    """What the edit did to the paragraph's rows: the median gap before and after, the glued
    pairs (under 1 pt) after, the largest move of an unchanged row's word, the rows set again
    and how far the justified ones stop from the edge the untouched rows reach."""
    old_gaps = [g for r in before for g in gaps(r)]
    new_gaps = [g for r in after for g in gaps(r)]
    moved, reset, short = 0.0, [], 0.0
    edge = max(r[-1][2] for r in before)
    for n, row in enumerate(after):
        # The nearest old row of the same words: a page has several "[9]".
        offsets = [max(abs(a[0] - b[0]) for a, b in zip(row, was)) for was in before
                   if text_of(was) == text_of(row)]
        if offsets:
            moved = max(moved, min(offsets))
            continue
        reset.append(text_of(row))
        # A row of a superscript's own ("[9]") ends where its mark does.
        if justified and n + 1 < len(after) and len(row) > 1:
            short = max(short, abs(edge - row[-1][2]))
    # Where the rows after the first start, when they all start at one place: a row set again
    # starts there too (a deletion at a line's start once left it a space in).
    # A row of a superscript's own ("[9]") is no row of words.
    margins = [r[0][0] for r in before[1:] if len(r) > 1]
    margin = margins[0] if margins and max(margins) - min(margins) <= 0.5 else None
    start_off = max([abs(r[0][0] - margin) for r in after[1:] if len(r) > 1] or [0]) \
        if margin is not None else 0.0
    glued = [(a[4], b[4]) for r in after for a, b in zip(r, r[1:]) if b[0] - a[2] < 1]
    return {"median_before": statistics.median(old_gaps), "median_after": statistics.median(new_gaps),
            "least_before": min(old_gaps), "least_after": min(new_gaps),
            "glued": glued, "moved": moved, "start_off": start_off, "reset": reset, "edge_off": short}


def band_shares(path, temp, after, last):
    """For each word from the one after `after` to `last` of the saved page (pdftotext's order)
    and the word on either side, the share of its box mutool paints in the highlight's colour (its letters are
    dark, the paper about them the band's)."""
    picture = os.path.join(temp, "bands.ppm")
    subprocess.run(["mutool", "draw", "-q", "-r", "72", "-c", "rgb", "-o", picture, path, "1"],
                   check=True, stderr=subprocess.DEVNULL)
    width, _, pixel_rows = read_ppm(picture)
    found = words(path)
    texts = [w[4] for w in found]
    start = texts.index(after) + 1
    end = texts.index(last, start)
    shares = []
    for w in found[start - 1:end + 2]:
        painted = total = 0
        for y in range(int(w[1]) + 1, int(w[3])):
            for x in range(int(w[0]) + 1, int(w[2])):
                r, g, b = pixel_rows[y][3 * x:3 * x + 3]
                total += 1
                painted += r > 235 and abs(g - 191) < 25 and abs(b - 162) < 25
        shares.append((w[4], painted / total if total else 0.0))
    return shares


def click_point(path, word, box, size):
    """Inside the word's last letter, half way up its box, where the caret lands after it; for
    "^word" inside its first letter, where it lands before it."""
    found = next(w for w in words(path) if w[4] == word.lstrip("^") and w[0] >= box[0]
                 and w[1] >= box[1] and w[2] <= box[2] and w[3] <= box[3])
    x = found[0] + 0.5 if word.startswith("^") else found[2] - 0.5
    return x, size[1] - (found[1] + found[3]) / 2


def page_size(path):
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    w, h = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", out).groups()
    return float(w), float(h)


def edit(program, temp, display, document, case):
    zoom, word, lefts, backspaces, typed, box = case[1:7]
    shot = case[-1]
    size = page_size(document)
    x, y = click_point(document, word, box, size)
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": document})
        wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
        poll("the settled page", lambda: settled_page(driver))
        driver.ok("ui.set", {"key": "zoom", "value": zoom})
        wait_for(driver, zoom, lambda a: a["zoom_percent"] == int(zoom.rstrip("%")))
        choose_tool(driver, "edit.edit_text", "edit-text")
        poll("the zoomed page", lambda: settled_page(driver))
        page = active(driver)["pages_on_screen"][0]["rect"]
        at = page_to_screen(page, x, y, size)
        view = active(driver)["viewport"]
        check(view[0] <= at[0] <= view[2] and view[1] <= at[1] <= view[3],
              f"{word!r} at {at} lies outside the view {view}")
        click_until_open_paragraph(driver, at, f"the paragraph of {word!r}")
        poll("the open paragraph's preview", lambda: settled_page(driver))
        save_screenshot(driver, program, f"e2e_paragraph_users_{shot}_open.png")
        justify = [w for w in labelled(driver, "Justify") if w["rect"][0] > page[0]]
        justified = bool(justify and justify[0].get("selected"))
        for key, count in (("ArrowLeft", lefts), ("Backspace", backspaces)):
            for _ in range(count):
                driver.ok("ui.key", {"key": key})
        if typed:
            driver.ok("ui.type", {"text": typed})
        save_screenshot(driver, program, f"e2e_paragraph_users_{shot}_typed.png")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        wait_for_commit(driver)
        poll("the redrawn page", lambda: settled_page(driver))
        check(not labelled(driver, OVERFLOW), f"{shot}: the edit asks whether to keep the overflow")
        save_screenshot(driver, program, f"e2e_paragraph_users_{shot}_done.png")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the saved document", lambda: not driver.state()["documents"][0]["dirty"])
    return justified


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    failures = []
    for case in CASES:
        name, box, justified, wanted, unwanted, shot = case[0], *case[6:]
        document = os.path.join(work, f"{shot}.pdf")
        shutil.copyfile(os.path.join(USERS, name), document)
        os.chmod(document, 0o644)
        before = rows(document, box)
        fonts_before = font_names(document)
        shown_justified = edit(program, temp, display, document, case)
        check(subprocess.run(["qpdf", "--check", document], capture_output=True).returncode == 0,
              f"{shot}: qpdf --check fails on the saved file")
        shown = " ".join(subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", document, "-"],
                                        check=True, capture_output=True, text=True).stdout.split())
        after = rows(document, box)
        m = measure(before, after, justified)
        print(f"{shot}: median gap {m['median_before']:.2f} -> {m['median_after']:.2f} pt, "
              f"least {m['least_before']:.2f} -> {m['least_after']:.2f} pt, "
              f"{len(m['glued'])} glued, unchanged rows moved {m['moved']:.2f} pt, "
              f"{len(m['reset'])} rows set again, edge off {m['edge_off']:.2f} pt, "
              f"start off {m['start_off']:.2f} pt")
        for row in m["reset"]:
            print(f"    {row}")
        problems = []
        if wanted not in shown:
            problems.append(f"{wanted!r} is not in the saved page")
        if unwanted and unwanted in shown:
            problems.append(f"{unwanted!r} is in the saved page")
        # Ghostscript's bold subset keeps "fl" and no "f": "flavor", brought up a line, stays in
        # it, its ligature the subset's glyph, no face added for an "f".
        if shot == "latex_bold" and font_names(document) != fonts_before:
            problems.append(f"fonts {fonts_before} -> {font_names(document)}")
        # The page's highlight of "to interval … on them.", rounded bands a form draws over the
        # text, stands behind those words where they now stand, and behind no word beside them.
        if shot == "latex_bold":
            shares = band_shares(document, temp, "approach", "them.")
            off = [t for t, share in shares[1:-1] if share < 0.3] + \
                [t for t, share in (shares[0], shares[-1]) if share > 0.1]
            if off:
                problems.append(f"the highlight stands off its words: {off}")
        # The label lines are lines of their own: the edited row alone changes.
        if shot == "labels_insert":
            expected = [text_of(r) for r in before]
            expected[0] = "OK: fine \u263a"
            if [text_of(r) for r in after] != expected:
                problems.append(f"rows {[text_of(r) for r in after]}, not {expected}")
            if shown_justified:
                problems.append("the format bar shows Justify")
        if shot == "paper_title" and after[0][-1][4] != "Dynamic":
            problems.append(f"the title's first row ends {after[0][-1][4]!r}, not 'Dynamic'")
        if m["glued"]:
            problems.append(f"glued pairs {m['glued']}")
        # Typing before a justified paragraph of TeX's sets all of it again, hyphens at the
        # lines' ends joined: its gaps and rows are its own, not the old ones.
        # A justified row's gaps are what its words leave (the Chrome page's insert fits a
        # word more on a row, 2.61 pt gaps beside the page's least 3.02): only glued ones fail.
        if not justified and abs(m["median_after"] - m["median_before"]) > 0.3:
            problems.append("the median gap changed")
        if shot != "paper_compound" and m["moved"] > 0.5:
            problems.append("an unchanged row moved")
        if m["start_off"] > 0.5:
            problems.append("a row starts off the paragraph's left edge")
        if m["edge_off"] > 1.0:
            problems.append("a re-set row misses the edge")
        failures += [f"{shot}: {p}" for p in problems]
    check(not failures, "\n".join(failures))


if __name__ == "__main__":
    sys.exit(run_on_xvfb("paragraph_users", ("Xvfb", "pdftotext", "qpdf"), True, run))
