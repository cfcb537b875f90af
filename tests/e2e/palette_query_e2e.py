#!/usr/bin/env python3
"""The command palette's kept query and its disabled rows, driven through the automation socket
under a private X server.

Run by CTest from the repository root: palette_query_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. Types a query, closes the palette with Escape and opens it again: the kept query comes
back selected, so what is typed next replaces it. With no document open a page command's row is
greyed, and choosing it puts its reason on the status line. Saves a screenshot of the reopened
palette and of the disabled row.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, check, labelled, poll, running_program,  # noqa: E402
                            save_screenshot)


def query_field(driver):
    """The palette's search field: the text field at the palette's top, 96 below the window's."""
    fields = [w for w in driver.ok("ui.inspect", {"role": "TextInput"})["widgets"]
              if w.get("rect") and 96 <= w["rect"][1] <= 130]
    return fields[0] if fields else None


def open_palette(driver):
    driver.ok("ui.command", {"id": "view.palette"})
    poll("the palette", lambda: driver.state()["palette_open"])


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        open_palette(driver)
        driver.ok("ui.type", {"text": "spreadsheet"})
        poll("the spreadsheet row", lambda: labelled(driver, "Spreadsheet (.xlsx)", "Button"))
        driver.ok("ui.key", {"key": "Escape"})
        poll("the palette closed", lambda: not driver.state()["palette_open"])

        open_palette(driver)
        # The kept query is shown again with its rows.
        poll("the kept query's rows", lambda: labelled(driver, "Spreadsheet (.xlsx)", "Button"))
        save_screenshot(driver, program, "e2e_palette_reopened.png")
        # Typing goes on from the kept query, as in any text box; selecting it all starts anew.
        driver.ok("ui.type", {"text": " x"})
        poll("the query typed on", lambda: (query_field(driver) or {}).get("value") == "spreadsheet x")
        driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
        driver.ok("ui.type", {"text": "rotate"})
        field = poll("the query field", lambda: query_field(driver))
        check(field.get("value") == "rotate", f"the query after typing: {field.get('value')!r}")
        rows = poll("the rotate rows", lambda: [w for w in driver.ok("ui.inspect")["widgets"]
                                                if w.get("role") == "Button" and
                                                w.get("label", "").startswith("Rotate")])

        # Without a document the page commands cannot run: their rows are greyed, and choosing
        # one says why on the status line.
        disabled = [w for w in rows if w.get("enabled") is False]
        check(disabled, f"no disabled rotate row: {rows}")
        r = disabled[0]["rect"]
        driver.ok("ui.move", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})
        save_screenshot(driver, program, "e2e_palette_disabled_row.png")
        driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})
        poll("the palette closed by the choice", lambda: not driver.state()["palette_open"])
        poll("the reason on the status line",
             lambda: "document" in (driver.state()["notice"] or "").lower())

        driver.ok("ui.quit")
        check(app.wait(timeout=30) == 0, "the program ended cleanly")


def main():
    return run_on_xvfb("palette_query", ("Xvfb",), False, run)


if __name__ == "__main__":
    sys.exit(main())
