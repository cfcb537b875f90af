#!/usr/bin/env python3
"""The right-hand panel's pages, the Comments page and the measurement panel under a private X
server.

Run by CTest from the repository root: review_panels_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, qpdf or the shared corpus is missing. On a copy of annots/commented.pdf: every rail entry
opens its page and a second click closes it; the Comments page lists the two notes and the
highlight as cards; the filter hides the highlight and "Show all" brings it back; sorting by
author groups the cards; a card takes a reply typed with Enter and a status from its menu, and
the saved file holds the reply's /IRT and the state reply's /State; a reply of two lines (Shift+Enter
breaks the line, Enter posts it) is saved as the /Contents of its /IRT annotation; a comment deleted from its
menu comes back with undo; "Add a comment" puts a new note on the page. On a copy of
structure/minimal.pdf the measuring group lists a distance measured on the page, a click on its
row puts the tool away, and its export button writes the CSV file the scripted picker names. On
tagged/pdfua-and-pdfa.pdf the checker's results show on the Accessibility page: a second run
adds the comparison, a rule opens its findings, its menu explains it and skips it. On
tagged/tagged-mcr-objr.pdf the Tags page lists the seven tags, folds them under Document, shows a
span's reference and marked content, saves a title typed for it and finds it by a search
that keeps its parents. Screenshots are
saved in the build folder as e2e_review_panels_*.png.
"""

import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, active_document, labelled_beside, wait_for, run_on_xvfb, CORPUS, check, poll,
                            running_program, save_screenshot, labelled, click_widget,
                            choose_tool, settled_page)  # noqa: E402

COMMENTED = os.path.join(CORPUS, "annots", "commented.pdf")
CHECKED = os.path.join(CORPUS, "tagged", "pdfua-and-pdfa.pdf")
TAGGED = os.path.join(CORPUS, "tagged", "tagged-mcr-objr.pdf")
MINIMAL = os.path.join(CORPUS, "structure", "minimal.pdf")
RAIL = [("Comments", "Comments"), ("Bookmarks", "Bookmarks"), ("Page thumbnails", "Pages"),
        ("Layers", "Layers"), ("Attachments", "Attachments"), ("Signatures", "Signatures")]


def cards(driver):
    """The cards shown, top to bottom, by their click areas' labels."""
    found = driver.ok("ui.inspect", {"query": ": "})["widgets"]
    return sorted((w for w in found if w.get("role") == "ListItem" and ": " in w.get("label", "")),
                  key=lambda w: w["rect"][1])


def shown(driver, text):
    return bool(driver.ok("ui.inspect", {"query": text})["widgets"])


def menu_entry(driver, entry, limit=30):
    def entries():
        return [w for w in labelled(driver, entry) if w.get("role") in ("MenuItem", "Menu")]
    poll(f"the {entry} entry", entries, limit=limit)
    # A menu just opened may still be placing itself: click where it is now, not where it was.
    settle(driver, 0.2)
    click_widget(driver, poll(f"the {entry} entry", entries, limit=limit)[0])


def annotations(path):
    """The annotation dictionaries of the file's first page, as qpdf reads them."""
    data = json.loads(subprocess.run(["qpdf", "--json=2", path], capture_output=True,
                                     text=True).stdout)
    objects = data["qpdf"][1]
    found = []
    for key, value in objects.items():
        v = value.get("value") if isinstance(value, dict) else None
        if isinstance(v, dict) and v.get("/Type") == "/Annot" or (
                isinstance(v, dict) and "/Subtype" in v and "/Rect" in v):
            found.append(v)
    return found


def page_menu_entries(driver):
    return [w for w in labelled(driver, "Extract pages") if w.get("role") == "MenuItem"]


def page_menu(driver, program):
    """A secondary click on a page row opens the page menu; a click beside it closes it."""
    row = poll("the page row", lambda: [w for w in labelled(driver, "Page 1")
                                        if w.get("role") == "ListItem"])
    r = row[0]["rect"]
    driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2, "button": "secondary"})
    poll("the page menu", lambda: page_menu_entries(driver))
    check(labelled(driver, "Delete pages", "MenuItem"), "the page menu has no Delete pages")
    save_screenshot(driver, program, "e2e_review_panels_page_menu.png")
    click_widget(driver, labelled(driver, "Pages", "Label")[0])
    poll("the page menu closed", lambda: not page_menu_entries(driver))


def rail_pages(driver, program):
    for label, entry in RAIL:
        button = poll(f"the rail's {label}", lambda: labelled(driver, label, "Button"))
        if driver.state().get("right_panel") != entry:
            click_widget(driver, button[0])
        poll(f"{entry} open", lambda: driver.state().get("right_panel") == entry)
        check(not shown(driver, "is not available yet"), f"{entry} says it is not available")
        if entry == "Pages":
            page_menu(driver, program)
        save_screenshot(driver, program, f"e2e_review_panels_page_{entry.lower()}.png")
        click_widget(driver, labelled(driver, label, "Button")[0])
        poll(f"{entry} closed", lambda: driver.state().get("right_panel") is None)
    # An untagged file has no tags to list.
    driver.ok("ui.set", {"key": "panel", "value": "tags"})
    poll("the Tags page's note",
         lambda: shown(driver, "This document has no editable structure tags."))
    click_widget(driver, poll("the panel's close button",
                              lambda: labelled_beside(driver, "This document has no editable structure tags.", "Close"))[0])
    poll("closed by its button", lambda: driver.state().get("right_panel") is None)


def filter_and_sort(driver, program):
    driver.ok("ui.set", {"key": "panel", "value": "comments"})
    listed = poll("three cards", lambda: len(cards(driver)) == 3 and cards(driver))
    kinds = sorted(w["label"].split(":")[0] for w in listed)
    check(kinds == ["Highlight", "Note", "Note"], f"cards: {kinds}")
    save_screenshot(driver, program, "e2e_review_panels_cards.png")
    click_widget(driver, labelled(driver, "Filter comments", "Button")[0])
    menu_entry(driver, "Highlight")
    poll("the highlight hidden", lambda: len(cards(driver)) == 2)
    save_screenshot(driver, program, "e2e_review_panels_filtered.png")
    show_all = poll("Show all", lambda: labelled(driver, "Show all", "Button"))
    click_widget(driver, show_all[0])
    poll("all three again", lambda: len(cards(driver)) == 3)
    # A click outside the menu closes it.
    click_widget(driver, labelled(driver, "Comments", "Label")[0])
    poll("the filter menu closed", lambda: not labelled(driver, "Show all", "Button"))
    click_widget(driver, labelled(driver, "More options", "Button")[0])
    settle(driver)
    save_screenshot(driver, program, "e2e_review_panels_more_options.png")
    menu_entry(driver, "Author")
    poll("no page groups under Author", lambda: not shown(driver, "Page 1"))
    save_screenshot(driver, program, "e2e_review_panels_by_author.png")
    click_widget(driver, labelled(driver, "More options", "Button")[0])
    menu_entry(driver, "Page")
    poll("the page group back", lambda: shown(driver, "Page 1"))
    # The header's search toggle opens a field that takes the typing at once; closing drops it.
    click_widget(driver, labelled(driver, "Search comments", "Button")[0])
    poll("the search field", lambda: labelled(driver, "Search comments", "TextInput"))
    driver.ok("ui.type", {"text": "second"})
    poll("one card found", lambda: len(cards(driver)) == 1)
    save_screenshot(driver, program, "e2e_review_panels_searched.png")
    click_widget(driver, labelled(driver, "Search comments", "Button")[0])
    poll("the search closed and all three back",
         lambda: not labelled(driver, "Search comments", "TextInput") and len(cards(driver)) == 3)


def reply_and_status(driver, program, path):
    note = [w for w in cards(driver) if w["label"].startswith("Note")][0]
    click_widget(driver, note)
    field = poll("the reply box", lambda: labelled(driver, "Add a reply", "TextInput"))
    click_widget(driver, field[0])
    driver.ok("ui.type", {"text": "Agreed with this"})
    driver.ok("ui.key", {"key": "Enter"})
    poll("the reply shown", lambda: shown(driver, "Agreed with this"))
    save_screenshot(driver, program, "e2e_review_panels_reply.png")
    # The pointer's way to a submenu entry may cross the entries above it, which closes the
    # submenu now and then: the card menu is opened again then.
    # On a loaded machine the status may show well after the click: a late one counts, and the
    # menu is opened again only while no status shows.
    for attempt in range(4):
        if labelled(driver, "Accepted", "Label"):
            break
        click_widget(driver, poll("More", lambda: labelled(driver, "More", "Button"))[0])
        try:
            menu_entry(driver, "Set status", limit=10)
            menu_entry(driver, "Accepted", limit=10)
            poll("the status shown", lambda: labelled(driver, "Accepted", "Label"), limit=10)
            break
        except Exception:
            if attempt == 3:
                raise
            driver.ok("ui.key", {"key": "Escape"})
            poll("the card menu closed", lambda: not labelled(driver, "Set status"))
    save_screenshot(driver, program, "e2e_review_panels_status.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("saved", lambda: not active_document(driver.state(), "commented.pdf")["dirty"])
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode in (0, 3),
          "qpdf --check fails on the saved file")
    found = annotations(path)
    replies = [a for a in found if "/IRT" in a]
    check(any(a.get("/Contents") == "u:Agreed with this" for a in replies),
          f"no reply with /IRT: {replies}")
    check(any(a.get("/State") == "u:Accepted" or a.get("/State") == "Accepted" for a in replies),
          f"no state reply: {replies}")


def two_line_reply(driver, program, path):
    """Shift+Enter breaks the reply's line; Enter posts both lines as one reply."""
    field = poll("the reply box", lambda: labelled(driver, "Add a reply", "TextInput"))
    click_widget(driver, field[0])
    poll("the reply box focused",
         lambda: [w for w in labelled(driver, "Add a reply", "TextInput") if w.get("focused")])
    driver.ok("ui.type", {"text": "First line"})
    driver.ok("ui.key", {"key": "Enter", "modifiers": ["shift"]})
    driver.ok("ui.type", {"text": "Second line"})
    poll("both lines in the box", lambda: [w for w in labelled(driver, "Add a reply", "TextInput")
                                           if w.get("value") == "First line\nSecond line"])
    save_screenshot(driver, program, "e2e_review_panels_two_line_box.png")
    driver.ok("ui.key", {"key": "Enter"})
    poll("the reply posted", lambda: shown(driver, "Second line") and
         labelled(driver, "Add a reply", "TextInput")[0].get("value") == "")
    save_screenshot(driver, program, "e2e_review_panels_two_line_reply.png")
    driver.ok("ui.command", {"id": "file.save"})
    poll("saved", lambda: not active_document(driver.state(), "commented.pdf")["dirty"])
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode in (0, 3),
          "qpdf --check fails on the saved file")
    contents = [a.get("/Contents", "").replace("\r\n", "\n").replace("\r", "\n")
                for a in annotations(path) if "/IRT" in a]
    check("u:First line\nSecond line" in contents, f"replies saved: {contents}")


def click_by_id(driver, what, find):
    """Clicks the first widget `find` lists by its id, looking again while the layout still
    moves it off screen between looking and clicking (a busy machine draws frames late)."""
    def clicked():
        found = find()
        return bool(found) and driver.call("ui.click", {"id": found[0]["id"]})[0] != "error"
    poll(what, clicked)


def delete_and_undo(driver, program):
    before = len(cards(driver))
    note = [w for w in cards(driver) if w["label"].startswith("Highlight")][0]
    click_widget(driver, note)
    # By its id: the selected card grows, so the button may move between looking and clicking.
    click_by_id(driver, "More", lambda: labelled(driver, "More", "Button"))
    menu_entry(driver, "Delete")
    poll("one card fewer", lambda: len(cards(driver)) == before - 1)
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the card back", lambda: len(cards(driver)) == before)


def add_comment(driver, program):
    before = len(cards(driver))
    field = labelled(driver, "Add a comment", "TextInput")
    click_widget(driver, field[0])
    driver.ok("ui.type", {"text": "  Checked the totals  "})
    driver.ok("ui.key", {"key": "Enter"})
    poll("the new note", lambda: len(cards(driver)) == before + 1)
    check(any(w["label"] == "Note: Checked the totals" for w in cards(driver)),
          f"the new card: {[w['label'] for w in cards(driver)]}")
    save_screenshot(driver, program, "e2e_review_panels_added.png")


def measurement_panel(driver, program, path, target):
    driver.ok("ui.open", {"path": path})
    poll("the file to measure", lambda: active_document(driver.state(), "measured.pdf"))
    poll("the settled page", lambda: settled_page(driver))
    page = driver.state()["active"]["pages_on_screen"][0]["rect"]
    choose_tool(driver, "measure.distance", "measure-distance")
    poll("the empty list", lambda: labelled(driver, "Saved measurements: 0"))
    for fx in (0.2, 0.7):
        driver.ok("ui.click", {"x": page[0] + fx * (page[2] - page[0]),
                               "y": page[1] + 0.8 * (page[3] - page[1])})
        settle(driver)
    poll("the measurement listed", lambda: labelled(driver, "Saved measurements: 1"))
    row = poll("its row", lambda: [w for w in driver.ok("ui.inspect", {"query": "Page 1: "})["widgets"]
                                  if w.get("role") == "ListItem"])
    save_screenshot(driver, program, "e2e_review_panels_measurements.png")
    click_widget(driver, row[0])
    poll("the tool put away", lambda: driver.state().get("quick_tool") != "measure-distance")
    # The readout shows the measurement gone to, and keeps it once the tool is away.
    value = row[0]["label"][len("Page 1: "):].strip()
    poll("the readout of the chosen measurement", lambda: labelled(driver, value))
    settle(driver)
    check(labelled(driver, value) and not labelled(driver, "Click the first point to begin."),
          f"the readout after going to {value!r}")
    click_widget(driver, labelled(driver, "Export measurements as CSV", "Button")[0])
    poll("the export's message", lambda: driver.state().get("notice") == "Saved measurements.")
    lines = open(target, encoding="utf-8").read().splitlines()
    check(len(lines) == 2 and lines[1].startswith("1,"), f"the exported rows: {lines}")


def rule_rows(driver):
    """The checker's rule rows, "{rule} - {status}", top to bottom."""
    found = driver.ok("ui.inspect", {"query": " - "})["widgets"]
    return sorted((w for w in found if w.get("role") == "ListItem"), key=lambda w: w["rect"][1])


def checker_results(driver, program):
    driver.ok("ui.open", {"path": CHECKED})
    poll("the tagged file", lambda: active_document(driver.state(), "pdfua-and-pdfa.pdf"))
    driver.ok("ui.set", {"key": "panel", "value": "accessibility"})
    poll("the empty state", lambda: shown(driver, "This document hasn't been checked yet."))
    save_screenshot(driver, program, "e2e_review_panels_checker_empty.png")
    click_widget(driver, labelled(driver, "Check for accessibility", "Button")[0])
    click_widget(driver, poll("Start Checking", lambda: labelled(driver, "Start Checking", "Button"))[0])
    # The rows come with the finished run: wait for all of them, not for the first drawn.
    try:
        rows = poll("the rule rows", lambda: len(rule_rows(driver)) == 32 and rule_rows(driver))
    except Exception:
        check(False, f"rule rows: {[w['label'] for w in rule_rows(driver)]}")
    check(driver.state().get("right_panel") == "Accessibility", "the Accessibility page shown")
    click_widget(driver, labelled(driver, "Check again", "Button")[0])
    poll("the comparison", lambda: labelled(driver, "Compare"))
    poll("the rule rows again", lambda: len(rule_rows(driver)) == 32)
    save_screenshot(driver, program, "e2e_review_panels_checker.png")
    # A rule with findings lists them under its row; its menu explains it and skips it.
    failing = [w for w in rule_rows(driver) if not w["label"].endswith(" - Passed")]
    check(failing, "no rule to open")
    rule = failing[0]
    name = rule["label"].rsplit(" - ", 1)[0]
    click_widget(driver, rule)
    settle(driver)
    save_screenshot(driver, program, "e2e_review_panels_checker_findings.png")
    r = rule["rect"]
    driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2, "button": "secondary"})
    menu_entry(driver, "Explain")
    settle(driver)
    save_screenshot(driver, program, "e2e_review_panels_checker_explained.png")
    rule = poll("the rule's row", lambda: [w for w in rule_rows(driver) if w["label"].startswith(name + " - ")])[0]
    r = rule["rect"]
    driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2, "button": "secondary"})
    menu_entry(driver, "Skip Rule")
    poll("the rule skipped", lambda: labelled(driver, name + " - Skipped", "ListItem"))


def tag_rows(driver):
    """The Tags page's rows, "{title or type} · {object}", top to bottom."""
    found = driver.ok("ui.inspect", {"query": " \u00b7 ", "role": "ListItem"})["widgets"]
    return sorted(found, key=lambda w: w["rect"][1])


def tags_page(driver, program):
    driver.ok("ui.open", {"path": TAGGED})
    poll("the tagged file", lambda: active_document(driver.state(), "tagged-mcr-objr.pdf"))
    driver.ok("ui.set", {"key": "panel", "value": "tags"})
    poll("seven tags", lambda: shown(driver, "7 tags"))
    types = [w["label"].split(" \u00b7 ")[0] for w in tag_rows(driver)]
    check(types[:3] == ["Document", "NonStruct", "P"], f"tag rows: {types}")
    # The Document tag folds everything under it.
    click_widget(driver, poll("its fold arrow", lambda: labelled(driver, "Collapse tag", "Button"))[0])
    poll("one tag left", lambda: shown(driver, "1 tag"))
    click_widget(driver, labelled(driver, "Expand tag", "Button")[0])
    poll("seven again", lambda: shown(driver, "7 tags"))
    # The span inside the first paragraph holds its text; its row is only partly in view in the
    # tree's short scroll area, so it is clicked by its id.
    number = tag_rows(driver)[3]["label"].split(" \u00b7 ")[1]
    click_by_id(driver, "the span's row", lambda: tag_rows(driver)[3:4])
    poll("its object reference", lambda: shown(driver, f"{number} 0 R"))
    poll("its marked content", lambda: [w for w in labelled(driver, "MCID 0 \u00b7 Go to page 1 \u00b7 "
                                                                 "Hello, world!", "Button")])
    save_screenshot(driver, program, "e2e_review_panels_tags.png")
    click_widget(driver, labelled(driver, "Title", "TextInput")[0])
    driver.ok("ui.type", {"text": "Greeting"})
    save = poll("Save enabled", lambda: [w for w in labelled(driver, "Save tag properties", "Button")
                                         if w.get("enabled")])
    poll("the moves wait for the save",
         lambda: not [w for w in labelled(driver, "Mark as artifact", "Button") if w.get("enabled")])
    click_widget(driver, save[0])
    poll("the titled row", lambda: labelled(driver, f"Greeting \u00b7 {number}", "ListItem"))
    check(not [w for w in labelled(driver, "Save tag properties", "Button") if w.get("enabled")],
          "Save stays enabled after saving")
    click_widget(driver, labelled(driver, "Find a tag", "TextInput")[0])
    driver.ok("ui.type", {"text": "GREET"})
    poll("the match under its parents", lambda: shown(driver, "4 tags"))
    save_screenshot(driver, program, "e2e_review_panels_tags_search.png")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "commented.pdf")
    shutil.copyfile(COMMENTED, path)
    os.chmod(path, 0o644)
    measured = os.path.join(work, "measured.pdf")
    shutil.copyfile(MINIMAL, measured)
    os.chmod(measured, 0o644)
    target = os.path.join(work, "measured.csv")
    picker = os.path.join(work, "answers")
    with open(picker, "w") as f:
        f.write(target + "\n")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app,
                                                                                       driver):
        driver.ok("ui.open", {"path": path})
        poll("the file shown", lambda: active_document(driver.state(), "commented.pdf"))
        wait_for(driver, "its pages on screen", lambda a: a["pages_on_screen"])
        rail_pages(driver, program)
        filter_and_sort(driver, program)
        reply_and_status(driver, program, path)
        two_line_reply(driver, program, path)
        delete_and_undo(driver, program)
        add_comment(driver, program)
        measurement_panel(driver, program, measured, target)
        checker_results(driver, program)
        tags_page(driver, program)


if __name__ == "__main__":
    sys.exit(run_on_xvfb("review_panels", ("Xvfb", "qpdf"), True, run))
