#!/usr/bin/env python3
"""The JavaScript console's transcript, driven through the automation socket under a
private X server.

Run by CTest from the repository root: js_console_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or the shared corpus is missing. A result longer than the console is wide goes on below inside
the output box instead of past its edge; the input keeps the command, and a click in it puts
the caret where it lands (at the command's start, or below its last line at its end). Ctrl+Enter
runs the input as Run does and ends its editing: the input keeps the script and no longer has
the keyboard. The screenshots are saved in the build folder
as e2e_js_console_wrapped.png and e2e_js_console_typed.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (check, poll, run_on_xvfb, running_program, save_screenshot,  # noqa: E402
                            settle, TEXT_PAGE)

# 40 words of 7 characters and a space: 320 characters, far wider than the 640-point dialog.
LONG = "'abcdefg '.repeat(40)"


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 3000})["widgets"]


def console_input(driver):
    for w in widgets(driver):
        if w.get("role") == "TextInput" and w.get("label") == "js-console-input":
            return w
    return None


def label_widget(driver, text):
    for w in widgets(driver):
        if w.get("role") == "Label" and w.get("label") == text:
            return w
    return None


def replace_input(driver, text):
    field = poll("the console input", lambda: console_input(driver))
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": text})
    poll("the typed script", lambda: (console_input(driver) or {}).get("value") == text)


def run(program, temp, display):
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        poll("the document's tab", lambda: driver.state()["active"])
        driver.ok("ui.command", {"id": "tools.js_console"})
        poll("the console", lambda: driver.state()["dialog"] is not None)

        replace_input(driver, LONG)
        driver.ok("ui.click", {"label": "Run"})
        result = poll("the long result", lambda: label_widget(driver, "abcdefg " * 40))
        echo = poll("the echo line", lambda: label_widget(driver, "> " + LONG))
        field = console_input(driver)
        r, f, e = result["rect"], field["rect"], echo["rect"]
        save_screenshot(driver, program, "e2e_js_console_wrapped.png")
        check(r[2] <= f[2] + 0.5, f"the long line ends at {r[2]}, past the box's {f[2]}")
        line = e[3] - e[1]
        check(r[3] - r[1] >= 3 * line - 1, f"the long line is {r[3] - r[1]} high, one line {line}")

        # The input keeps the command after the run; a click puts the caret where it lands, so
        # what is typed next goes there: at the command's start, and at its end below it.
        f = console_input(driver)["rect"]
        driver.ok("ui.click", {"x": f[0] + 6, "y": f[1] + 10})
        driver.ok("ui.type", {"text": "1+"})
        poll("the text typed at the start", lambda: console_input(driver)["value"] == "1+" + LONG)
        # The output keeps its smallest height when emptied, so the box may stay where it was.
        driver.ok("ui.click", {"label": "Clear"})
        poll("the emptied transcript", lambda: not label_widget(driver, "abcdefg " * 40))
        f = console_input(driver)["rect"]
        driver.ok("ui.click", {"x": f[2] - 20, "y": f[3] - 10})
        driver.ok("ui.type", {"text": "+2"})
        poll("the text typed at the end",
             lambda: console_input(driver)["value"] == "1+" + LONG + "+2")

        # Ctrl+Enter runs as Run does and ends the editing: the input keeps the script and no
        # longer has the keyboard, so what is typed next goes nowhere.
        replace_input(driver, "6*707")
        driver.ok("ui.key", {"key": "Enter", "modifiers": ["ctrl"]})
        poll("the result of Ctrl+Enter", lambda: label_widget(driver, "4242"))
        driver.ok("ui.type", {"text": "9"})
        settle(driver)
        check(console_input(driver)["value"] == "6*707",
              f"after Ctrl+Enter the input holds {console_input(driver)['value']!r}")
        replace_input(driver, "9*1111")
        driver.ok("ui.click", {"label": "Run"})
        poll("the result of Run", lambda: label_widget(driver, "9999"))
        check(console_input(driver)["value"] == "9*1111", "the input lost the script Run ran")
        save_screenshot(driver, program, "e2e_js_console_typed.png")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("js_console", ["Xvfb"], True, run))
