#!/usr/bin/env python3
"""The main menu, the view toolbar's Page display popup and the canvas context menus, driven
through the automation socket under a private X server.

Run by CTest from the repository root: menus_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb or
the shared corpus is missing. Opens a one-page document with comments, opens the main menu and
its View submenu and zooms in from it, opens the Page display popup and picks the two-page view,
and right-clicks empty page area and a comment; screenshots of each open menu are saved in the
build folder as e2e_menus_*.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (active, answer_unsaved_prompts, run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot, settle, settled_page)  # noqa: E402

DOCUMENT = os.path.join(CORPUS, "forms", "form-fields-and-annotations.pdf")
PAGE_SIZE = (612, 792)
ATTACHMENT_CENTRE = (82, 410)  # the file-attachment comment, page units
LINK_CENTRE = (200, 511)


def wait_for(driver, what, probe):
    def probed():
        state = active(driver)
        return state if state and probe(state) else None
    return poll(what, probed)


def widgets(driver, role, query=""):
    return driver.ok("ui.inspect", {"role": role, "query": query})["widgets"]


def labels(found):
    return [w.get("label") for w in found]


def centre(rect):
    return (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2


def click_at(driver, x, y, button="primary"):
    driver.ok("ui.click", {"x": x, "y": y, "button": button})


def screen_point(state, page_point):
    """A point of the first page on screen (page units, y upwards)."""
    rect = state["pages_on_screen"][0]["rect"]
    fx = page_point[0] / PAGE_SIZE[0]
    fy = 1 - page_point[1] / PAGE_SIZE[1]
    return rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1])


def menu_items(driver, wanted):
    """The menu rows once one labelled `wanted` is listed."""
    def probe():
        found = widgets(driver, "menuitem")
        return found if wanted in labels(found) else None
    poll(f"the menu row {wanted}", probe)
    # A menu whose rows scroll in an area of their own takes its measured size and place over
    # the frames after it opens: the rows are read once it stands.
    settle(driver)
    return poll(f"the menu row {wanted}", probe)


def close_menus(driver):
    """A click outside the menu dismisses it: the window's top-left corner holds nothing."""
    click_at(driver, 2, 2)
    poll("the menus closed", lambda: not widgets(driver, "menuitem"))


def main_menu(driver, program):
    driver.ok("ui.click", {"label": "Menu"})
    entries = poll("the main menu's five entries",
                   lambda: [w for w in widgets(driver, "menu") if w.get("label") in
                            ("File", "Edit", "Pages", "View", "Help")] or None)
    check(labels(entries) == ["File", "Edit", "Pages", "View", "Help"], f"entries: {labels(entries)}")
    view = entries[3]
    click_at(driver, *centre(view["rect"]))
    rows = menu_items(driver, "Zoom in")
    shown = labels(rows)
    for wanted in ("Actual size", "Fit visible", "Previous view", "Single page",
                   "Find tools and commands…", "Reset panel layout"):
        check(wanted in shown, f"View menu lacks {wanted}: {shown}")
    previous = next(w for w in rows if w.get("label") == "Previous view")
    check(not previous["enabled"], "Previous view without history must be greyed")
    save_screenshot(driver, program, "e2e_menus_view.png")
    before = active(driver)["zoom_percent"]
    # A pointer click on a row inside the menu's scroll area closes the menus as any row does.
    click_at(driver, *centre(next(w for w in rows if w.get("label") == "Zoom in")["rect"]))
    wait_for(driver, "a larger zoom", lambda a: a["zoom_percent"] > before)
    poll("the menu closed after its row", lambda: not widgets(driver, "menuitem"))

    # View > Side panels opens on hover alone; a pointer click on a page shows it and closes.
    driver.ok("ui.click", {"label": "Menu"})
    view = poll("the View entry",
                lambda: next((w for w in widgets(driver, "menu") if w.get("label") == "View"), None))
    click_at(driver, *centre(view["rect"]))
    panels = poll("the Side panels entry",
                  lambda: next((w for w in widgets(driver, "menu") if w.get("label") == "Side panels"), None))
    driver.ok("ui.move", {"x": centre(panels["rect"])[0], "y": centre(panels["rect"])[1]})
    rows = menu_items(driver, "Bookmarks")
    check(labels(rows)[-11:] == ["Comments", "Bookmarks", "Pages", "Fields", "Layers", "Attachments",
                                 "Signatures", "Accessibility Checker", "Tags", "Search", "Compare"],
          f"side panel rows: {labels(rows)}")
    save_screenshot(driver, program, "e2e_menus_side_panels.png")
    click_at(driver, *centre(next(w for w in rows if w.get("label") == "Bookmarks")["rect"]))
    poll("the Bookmarks page", lambda: driver.state().get("right_panel") == "Bookmarks")
    poll("the menus closed after a side panel", lambda: not widgets(driver, "menuitem"))

    # View > Display theme > Dark gray switches the interface's colours.
    driver.ok("ui.click", {"label": "Menu"})
    view = poll("the View entry",
                lambda: next((w for w in widgets(driver, "menu") if w.get("label") == "View"), None))
    click_at(driver, *centre(view["rect"]))
    theme = poll("the Display theme entry",
                 lambda: next((w for w in widgets(driver, "menu") if w.get("label") == "Display theme"), None))
    click_at(driver, *centre(theme["rect"]))
    rows = menu_items(driver, "Dark gray")
    check(labels(rows)[-4:] == ["Use system setting", "Light gray", "Dark gray",
                                "Appearance settings…"], f"theme rows: {labels(rows)}")
    save_screenshot(driver, program, "e2e_menus_theme.png")
    driver.ok("ui.click", {"label": "Dark gray"})
    poll("the dark theme", lambda: driver.state()["theme"] == "Dark")
    poll("the menu closed after the theme row", lambda: not widgets(driver, "menuitem"))
    driver.ok("ui.command", {"id": "view.theme.light"})
    poll("the light theme", lambda: driver.state()["theme"] == "Light")

    # The File submenu lists the registry's File rows.
    driver.ok("ui.click", {"label": "Menu"})
    file_entry = poll("the File entry",
                      lambda: next((w for w in widgets(driver, "menu") if w.get("label") == "File"), None))
    click_at(driver, *centre(file_entry["rect"]))
    rows = menu_items(driver, "Save as…")
    check(labels(rows)[0] == "Open…", f"File menu: {labels(rows)[:3]}")
    save_screenshot(driver, program, "e2e_menus_file.png")

    # Open Recent lists the opened file in its scroll area; choosing it closes the menus.
    recent = poll("the Open Recent entry",
                  lambda: next((w for w in widgets(driver, "menu") if w.get("label") == "Open Recent"), None))
    click_at(driver, *centre(recent["rect"]))
    rows = menu_items(driver, "Clear Recent Files")
    name = os.path.basename(DOCUMENT)
    check(name in labels(rows), f"recent rows: {labels(rows)}")
    save_screenshot(driver, program, "e2e_menus_recent.png")
    # A pointer click, as a user makes it, on the row inside the area.
    click_at(driver, *centre(next(w for w in rows if w.get("label") == name)["rect"]))
    poll("the menus closed after a recent file", lambda: not widgets(driver, "menuitem"))


def page_display_popup(driver, program):
    driver.ok("ui.click", {"label": "Page display: Single page"})
    rows = menu_items(driver, "Two-page view")
    shown = labels(rows)
    check(shown[:2] == ["Fit to width scrolling", "Fit one full page"], f"popup: {shown}")
    cover = next(w for w in rows if w.get("label") == "Show cover page in two-page view")
    check(not cover["enabled"], "the cover box is greyed in single-page view")
    save_screenshot(driver, program, "e2e_menus_page_display.png")
    driver.ok("ui.click", {"label": "Two-page view"})
    wait_for(driver, "the two-page layout", lambda a: a["layout"] == "TwoUp")


def context_menus(driver, program):
    state = active(driver)
    # Empty page area: the page menu.
    click_at(driver, *screen_point(state, (400, 150)), button="secondary")
    rows = menu_items(driver, "Comments panel")
    check(labels(rows) == ["Copy", "Add a sticky note here", "Comments panel"],
          f"page menu: {labels(rows)}")
    check(not rows[0]["enabled"], "Copy without a selection must be greyed")
    save_screenshot(driver, program, "e2e_menus_page_context.png")
    close_menus(driver)

    # A comment: the comment menu.
    click_at(driver, *screen_point(state, ATTACHMENT_CENTRE), button="secondary")
    rows = menu_items(driver, "Copy text")
    shown = labels(rows)
    for wanted in ("Edit text…", "Reply", "Mark with checkmark", "Delete", "Properties…"):
        check(wanted in shown, f"comment menu lacks {wanted}: {shown}")
    save_screenshot(driver, program, "e2e_menus_comment_context.png")
    close_menus(driver)

    # With the link tool a link is a target of its own: the link menu.
    driver.ok("ui.command", {"id": "edit.link"})
    poll("the link tool", lambda: driver.state()["quick_tool"] == "link")
    click_at(driver, *screen_point(state, LINK_CENTRE), button="secondary")
    rows = menu_items(driver, "Remove all links")
    check(labels(rows) == ["Properties…", "Delete", "Remove all links"], f"link menu: {labels(rows)}")
    save_screenshot(driver, program, "e2e_menus_link_context.png")
    close_menus(driver)
    driver.ok("ui.command", {"id": "edit.link"})  # the tool toggles off again
    driver.ok("ui.key", {"key": "Escape"})

    click_at(driver, *screen_point(state, ATTACHMENT_CENTRE), button="secondary")
    menu_items(driver, "Copy text")
    before = active(driver).get("revision")
    driver.ok("ui.click", {"label": "Delete"})
    poll("the menu closed after Delete", lambda: not widgets(driver, "menuitem"))
    if before is not None:
        wait_for(driver, "the comment deleted", lambda a: a.get("revision") != before)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(DOCUMENT)})
        wait_for(driver, "the page's picture",
                 lambda a: a and a["pages_on_screen"] and a["raster_memory"]["page_count"])
        poll("the settled page", lambda: settled_page(driver))
        context_menus(driver, program)
        main_menu(driver, program)
        page_display_popup(driver, program)
        # The deleted comment is an unsaved change: quitting asks first.
        if not driver.ok("ui.quit")["quitting"]:
            poll("the save prompt", lambda: driver.state()["close_prompt"])
        answer_unsaved_prompts(driver, app, "Don't Save")


def main():
    return run_on_xvfb("menus", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
