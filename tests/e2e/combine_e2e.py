#!/usr/bin/env python3
"""The combine-files workspace driven through the automation socket under a private X server.

Run by CTest from the repository root: combine_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf
or the shared corpus is missing. Adds four files through the scripted picker (two protected by
one password, one plain, one that is not a PDF) after looking at the empty workspace and the
add menu, checks the totals line and its attention badge, waits for the plain file's thumbnail, opens its
page preview and pages it, drags a card onto another place and undoes it, expands it into page
cards, types a page range in the list, widens, moves and resets its columns, drags a row by its
grip, unlocks both protected files with one password (their thumbnails follow), combines the
rest after the unreadable-file prompt and saves the result, which qpdf checks; then lists a form
twice and sees the second copy's fields named as renamed; last a file encrypted in the test,
whose password card a click outside closes and forgets. Screenshots of the grid, the list and
both prompts are saved in the build folder.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, labelled, poll, running_program,  # noqa: E402
                            run_on_xvfb, save_screenshot)

FILES = ["encrypted/R2-user-asdfzxcv.pdf", "encrypted/R4-AES-user-asdfzxcv.pdf",
         "pages/boxes.pdf", "damaged/bad1-not-a-pdf.pdf"]


def combine(driver):
    return driver.state()["combine"]


def status(driver):
    return driver.state().get("notice")


def centre(widget):
    r = widget["rect"]
    return [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2]


def widget(driver, label, role=None):
    found = labelled(driver, label, role)
    check(found, f"no widget labelled {label!r}")
    return found[0]


def click(driver, label, role=None):
    driver.ok("ui.click", {"x": centre(widget(driver, label, role))[0],
                           "y": centre(widget(driver, label, role))[1]})


def pages(path, password=None):
    args = ["qpdf", "--show-npages", path]
    if password:
        args.insert(1, "--password=" + password)
    return int(subprocess.run(args, check=True, capture_output=True, text=True).stdout)


def header(driver, title):
    return poll(f"the {title!r} header", lambda: (labelled(driver, title, "Button") or [None])[0])


def empty_workspace(driver, program):
    """With nothing gathered: the drop zone's two ways to start and a Combine that waits."""
    poll("the drop zone", lambda: labelled(driver, "Add folder\u2026"))
    button = widget(driver, "Combine", "Button")
    check(button.get("enabled") is False, f"Combine with no files: {button}")
    save_screenshot(driver, program, "e2e_combine_empty.png")


def add_menu(driver, program):
    """The split pill's chevron opens the other ways to add files; a click beside it closes
    them."""
    click(driver, "More ways to add files")
    poll("the add menu", lambda: labelled(driver, "Add folder and subfolders\u2026"))
    save_screenshot(driver, program, "e2e_combine_add_menu.png")
    click(driver, "Files are combined in the order shown. Drag them to change it.")
    poll("the closed menu", lambda: not labelled(driver, "Add folder and subfolders\u2026"))


def totals(driver, attention):
    """The line under the list counts the files and names how many need the user."""
    poll("the totals", lambda: [w for w in driver.ok("ui.inspect", {"query": "4 files \u00b7 "})
                                ["widgets"] if w.get("label", "").startswith("4 files \u00b7 ")])
    poll(f"the badge {attention!r}", lambda: labelled(driver, attention))


def list_columns(driver, program):
    """A column widened by its edge, another moved before the first, and both put back."""
    name = header(driver, "File name")
    width = name["rect"][2] - name["rect"][0]
    edge = [name["rect"][2] + 4, (name["rect"][1] + name["rect"][3]) / 2]
    driver.ok("ui.drag", {"from": edge, "to": [edge[0] + 60, edge[1]], "steps": 8})
    poll("the wider column", lambda: header(driver, "File name")["rect"][2]
         - header(driver, "File name")["rect"][0] > width + 40)
    size = header(driver, "Size")
    name = header(driver, "File name")
    driver.ok("ui.drag", {"from": centre(size), "to": [name["rect"][0] + 10, centre(name)[1]],
                          "steps": 12})
    poll("the moved column",
         lambda: header(driver, "Size")["rect"][0] < header(driver, "File name")["rect"][0])
    save_screenshot(driver, program, "e2e_combine_columns.png")
    at = centre(header(driver, "Size"))
    driver.ok("ui.click", {"x": at[0], "y": at[1], "button": "right"})
    click(driver, "Reset columns")
    poll("the columns reset", lambda: header(driver, "File name")["rect"][0]
         < header(driver, "Size")["rect"][0] and abs(header(driver, "File name")["rect"][2]
                                                     - header(driver, "File name")["rect"][0]
                                                     - width) < 2)


def drag_row(driver, names):
    """A row dragged by its grip onto the third row lands after it; undo puts it back."""
    grips = poll("the grips", lambda: labelled(driver, "Drag to reorder") or None)
    check(len(grips) == len(names), f"grips: {len(grips)}")
    driver.ok("ui.drag", {"from": centre(grips[3]), "to": centre(grips[1]), "steps": 12})
    poll("the dragged row", lambda: combine(driver)["files"][1] == names[3])
    driver.ok("ui.command", {"id": "edit.undo"})
    poll("the undone row", lambda: combine(driver)["files"] == names)


def password_field(driver):
    """The card's field, the one left of the eye button, after showing what was typed: masked
    characters are not listed."""
    click(driver, "Show password")
    eye = poll("the hide button", lambda: (labelled(driver, "Hide password") or [None])[0])
    middle = centre(eye)[1]
    shown = poll("the shown password", lambda: [
        w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
        if "value" in w and w["rect"][1] < middle < w["rect"][3] and w["rect"][2] <= eye["rect"][0]])
    click(driver, "Hide password")
    return shown[0]


def password_card(driver, program):
    """A file encrypted here waits for its password. The card floats at its row: a click
    outside it closes it and forgets the typed text, so it opens empty again."""
    click(driver, "Add files\u2026")
    poll("the locked file", lambda: combine(driver)["files"][-1:] == ["locked.pdf"])
    click(driver, "locked.pdf")
    click(driver, "Unlock\u2026")
    poll("the password card", lambda: labelled(driver, "Unlock locked.pdf"))
    driver.ok("ui.type", {"text": "guess"})
    check(password_field(driver)["value"] == "guess", "the typed password")
    save_screenshot(driver, program, "e2e_combine_password_card.png")
    click(driver, "Files are combined from top to bottom. Leave Pages empty to take every page.")
    poll("the card closed by the click outside", lambda: not labelled(driver, "Unlock locked.pdf"))
    check(labelled(driver, "Password-protected"), "the file is still locked")
    click(driver, "Unlock\u2026")
    poll("the card again", lambda: labelled(driver, "Unlock locked.pdf"))
    field = password_field(driver)
    check(field["value"] == "", "the card forgot the typed password")
    # The eye button took the keys: back into the field to type.
    driver.ok("ui.click", {"x": centre(field)[0], "y": centre(field)[1]})
    driver.ok("ui.type", {"text": "opensesame"})
    driver.ok("ui.key", {"key": "Enter"})
    poll("the unlocked file", lambda: not labelled(driver, "Unlock locked.pdf")
         and not labelled(driver, "Password-protected"))


def grid_keys_and_folding(driver, program, names):
    """Cards larger than the window holds: the arrow keys walk them and the grid follows the one
    they reach. Then a page picked on an unfolded card leaves the selection when the card folds,
    so that Delete cannot take it unseen."""
    for _ in range(4):
        driver.ok("ui.key", {"key": "Equals", "modifiers": ["ctrl"]})
    poll("the largest cards", lambda: combine(driver)["zoom"] == 2)
    click(driver, names[0])
    poll("the first selected", lambda: combine(driver)["selected"] == [0])
    # Three cards a row: down the first column to the last page, then right to the last file.
    for _ in range(4):
        driver.ok("ui.key", {"key": "ArrowDown"})
    driver.ok("ui.key", {"key": "ArrowRight"})
    poll("the last selected", lambda: combine(driver)["selected"] == [3])
    totals_line = [w for w in driver.ok("ui.inspect", {"query": "4 files \u00b7 "})["widgets"]
                   if w.get("label", "").startswith("4 files \u00b7 ")][0]
    poll("the last card in view", lambda: (labelled(driver, names[3]) or [{"rect": [0, 1e9]}])[0]
         ["rect"][1] < totals_line["rect"][1])
    save_screenshot(driver, program, "e2e_combine_followed_card.png")
    driver.ok("ui.key", {"key": "Num0", "modifiers": ["ctrl"]})
    poll("the normal size", lambda: combine(driver)["zoom"] == 1)
    page = "Page 3 \u00b7 " + names[2]
    poll("the page card", lambda: labelled(driver, page))
    click(driver, page)
    poll("the picked page", lambda: labelled(driver, "Remove page"))
    click(driver, "Collapse all")
    poll("the folded cards", lambda: combine(driver)["expanded"] == [])
    poll("no page left picked", lambda: labelled(driver, "Remove") and not labelled(driver, "Remove page"))


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    copies = []
    for name in FILES:
        copies.append(os.path.join(work, os.path.basename(name)))
        shutil.copyfile(os.path.join(CORPUS, name), copies[-1])
    saved = os.path.join(work, "saved.pdf")
    forms = [os.path.join(work, name) for name in ("form.pdf", "form copy.pdf")]
    for form in forms:
        shutil.copyfile(os.path.join(CORPUS, "forms", "field-types.pdf"), form)
    locked = os.path.join(work, "locked.pdf")
    subprocess.run(["qpdf", "--encrypt", "opensesame", "owner-secret", "256", "--",
                    os.path.join(CORPUS, "pages", "boxes.pdf"), locked], check=True)
    answers = os.path.join(work, "answers")
    with open(answers, "w") as f:
        f.write("\t".join(copies) + "\n" + saved + "\n" + "\t".join(forms) + "\n" + locked
                + "\n")
    names = [os.path.basename(c) for c in copies]
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + answers) as (app, driver):
        driver.ok("ui.command", {"id": "page.combine"})
        poll("the workspace", lambda: combine(driver)["showing"])
        empty_workspace(driver, program)
        add_menu(driver, program)
        click(driver, "Add files…")
        poll("the added files", lambda: combine(driver)["files"] == names)
        # Both protected files and the unreadable one need attention before combining.
        totals(driver, "3 files need attention")
        # Only the plain file's card can show its first page: the protected ones and the
        # unreadable one ask for nothing.
        poll("the plain file's thumbnail",
             lambda: combine(driver)["thumbnails"][2].startswith("Ready { page: 0, width: "))
        thumbnails = combine(driver)["thumbnails"]
        check([thumbnails[i] for i in (0, 1, 3)] == ["None", "None", "None"],
              f"thumbnails: {thumbnails}")
        save_screenshot(driver, program, "e2e_combine_grid.png")

        # Card sizes: Ctrl with Plus a step larger, the toolbar's button a step smaller, Ctrl+0
        # the normal size again.
        check(combine(driver)["zoom"] == 1, f"zoom: {combine(driver)['zoom']}")
        driver.ok("ui.key", {"key": "Equals", "modifiers": ["ctrl"]})
        poll("larger cards", lambda: combine(driver)["zoom"] == 1.25)
        # The percentage is the value of a button named for what it does; the slider reads alike.
        poll("the size shown", lambda: [w.get("value") for w in labelled(driver, "Reset page size")]
             == ["125%"])
        check([w.get("value") for w in labelled(driver, "Page size", "Slider")] == ["125"],
              f"the slider: {labelled(driver, 'Page size')}")
        save_screenshot(driver, program, "e2e_combine_page_size.png")
        driver.ok("ui.command", {"id": "view.theme.dark"})
        poll("the dark theme", lambda: driver.state()["theme"] == "Dark")
        save_screenshot(driver, program, "e2e_combine_page_size_dark.png")
        driver.ok("ui.command", {"id": "view.theme.light"})
        poll("the light theme", lambda: driver.state()["theme"] == "Light")
        click(driver, "Smaller pages")
        poll("a step smaller", lambda: combine(driver)["zoom"] == 1)
        driver.ok("ui.key", {"key": "Minus", "modifiers": ["ctrl"]})
        poll("smaller cards", lambda: abs(combine(driver)["zoom"] - 0.8) < 1e-6)
        driver.ok("ui.key", {"key": "Num0", "modifiers": ["ctrl"]})
        poll("the normal size", lambda: combine(driver)["zoom"] == 1)

        # The card's hover bar opens the page preview, which pages with the arrow keys and
        # closes with Escape.
        driver.ok("ui.move", {"x": centre(widget(driver, names[2]))[0],
                              "y": centre(widget(driver, names[2]))[1]})
        poll("the hover bar", lambda: labelled(driver, "Preview"))
        click(driver, "Preview")
        poll("the preview picture", lambda: (combine(driver)["preview"] or {}).get(
            "render", "").startswith("Ready { page: 0, width: "))
        preview = combine(driver)["preview"]
        check(preview["page"] == 1 and preview["file"] == names[2], f"preview: {preview}")
        save_screenshot(driver, program, "e2e_combine_preview.png")
        driver.ok("ui.key", {"key": "ArrowRight"})
        poll("the second page", lambda: (combine(driver)["preview"] or {}).get("page") == 2)
        # The command palette hides the preview, which comes back as it was once it closes.
        driver.ok("ui.command", {"id": "view.palette"})
        poll("the palette", lambda: driver.state()["palette_open"])
        poll("the preview hidden", lambda: not labelled(driver, "Previous page"))
        driver.ok("ui.key", {"key": "Escape"})
        poll("the palette closed", lambda: not driver.state()["palette_open"])
        poll("the preview back", lambda: labelled(driver, "Previous page")
             and (combine(driver)["preview"] or {}).get("page") == 2)
        driver.ok("ui.key", {"key": "Escape"})
        poll("the preview closed", lambda: combine(driver)["preview"] is None)

        # A card dragged onto the third card's place moves there; undo puts it back.
        first = centre(widget(driver, names[0]))
        # Right of the third card's middle: the card goes after it.
        third = [widget(driver, names[2])["rect"][2] - 2, centre(widget(driver, names[2]))[1]]
        driver.ok("ui.drag", {"from": first, "to": third, "steps": 12})
        poll("the dragged card", lambda: combine(driver)["files"][2] == names[0])
        check(combine(driver)["selected"] == [2], "the moved card is selected")
        driver.ok("ui.command", {"id": "edit.undo"})
        poll("the undone drag", lambda: combine(driver)["files"] == names)

        click(driver, "Expand all")
        poll("the expanded cards", lambda: combine(driver)["expanded"] == names[2:3])
        poll("the page cards", lambda: labelled(driver, "Page 3 \u00b7 " + names[2]))
        save_screenshot(driver, program, "e2e_combine_expanded.png")
        grid_keys_and_folding(driver, program, names)

        # The list: a page range for the plain file, then both protected files selected.
        click(driver, "List view")
        poll("the list", lambda: combine(driver)["view"] == "list")
        # Only the plain file takes a range: the locked and unreadable files' fields wait.
        fields = [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
                  if not w.get("label")]
        check([f.get("enabled", True) for f in fields] == [False, False, True, False],
              f"page fields: {fields}")
        driver.ok("ui.click", {"x": centre(fields[2])[0], "y": centre(fields[2])[1]})
        driver.ok("ui.type", {"text": "2-3, 8"})
        driver.ok("ui.key", {"key": "Enter"})
        click(driver, names[0])
        poll("the first selected", lambda: combine(driver)["selected"] == [0])
        driver.ok("ui.key", {"key": "ArrowDown", "modifiers": ["shift"]})
        poll("both selected", lambda: combine(driver)["selected"] == [0, 1])
        save_screenshot(driver, program, "e2e_combine_list.png")
        list_columns(driver, program)
        drag_row(driver, names)
        click(driver, names[0])
        driver.ok("ui.key", {"key": "ArrowDown", "modifiers": ["shift"]})
        poll("both selected again", lambda: combine(driver)["selected"] == [0, 1])

        click(driver, "Unlock…")
        poll("the unlock prompt", lambda: labelled(driver, "Unlock 2 files"))
        driver.ok("ui.type", {"text": "wrong"})
        driver.ok("ui.key", {"key": "Enter"})
        poll("the refusal", lambda: labelled(driver, "Wrong password"))
        save_screenshot(driver, program, "e2e_combine_unlock.png")
        for _ in range(5):
            driver.ok("ui.key", {"key": "Backspace"})
        driver.ok("ui.type", {"text": "asdfzxcv"})
        driver.ok("ui.key", {"key": "Enter"})
        poll("the unlock message", lambda: status(driver) == "Unlocked 2 of 2 files")
        poll("the prompt closed", lambda: not labelled(driver, "Unlock 2 files"))
        totals(driver, "1 file needs attention")
        click(driver, "Grid view")
        poll("the grid", lambda: combine(driver)["view"] == "grid")
        poll("the unlocked files' thumbnails", lambda: all(
            t.startswith("Ready") for t in combine(driver)["thumbnails"][:3]))
        save_screenshot(driver, program, "e2e_combine_unlocked.png")

        click(driver, "Combine")
        poll("the unreadable prompt", lambda: labelled(driver, "Leave out files that can't be read?"))
        save_screenshot(driver, program, "e2e_combine_unreadable.png")
        click(driver, "Combine the rest")
        poll("the combined tab", lambda: any(d["name"] == "Combined.pdf" and d["active"]
                                             for d in driver.state()["documents"]))
        check(status(driver) == "Combined 3 files", f"status: {status(driver)}")
        check(not combine(driver)["showing"] and combine(driver)["files"] == [],
              "the workspace ended")
        expected = pages(copies[0], "asdfzxcv") + pages(copies[1], "asdfzxcv") + 3
        document = [d for d in driver.state()["documents"] if d["name"] == "Combined.pdf"][0]
        check(document["pages"] == expected, f"pages: {document['pages']} != {expected}")
        save_screenshot(driver, program, "e2e_combine_result.png")

        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved document", lambda: any(d["path"] == saved and not d["dirty"]
                                               for d in driver.state()["documents"]))
        check(subprocess.run(["qpdf", "--check", saved], capture_output=True).returncode in (0, 3),
              "qpdf --check fails the saved file")
        check(pages(saved) == expected, "the saved page count")

        # A form listed twice: the second copy's fields are renamed apart, and the list says so.
        driver.ok("ui.command", {"id": "page.combine"})
        poll("the workspace again", lambda: combine(driver)["showing"])
        click(driver, "Add files…")
        poll("the forms", lambda: combine(driver)["files"] == ["form.pdf", "form copy.pdf"])
        click(driver, "List view")
        poll("the list again", lambda: combine(driver)["view"] == "list")
        renamed = poll("the renamed fields", lambda: [
            w["label"] for w in driver.ok("ui.inspect", {"query": "field names collide"})["widgets"]
            if w.get("label", "").startswith("11 field names collide with earlier files")])
        check(len(renamed) == 1 and "text \u2192 " in renamed[0], f"warnings: {renamed}")
        save_screenshot(driver, program, "e2e_combine_field_names.png")
        password_card(driver, program)
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("combine", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
