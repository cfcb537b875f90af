#!/usr/bin/env python3
"""The Preferences window driven through the automation socket under a private X server.

Run by CTest from the repository root: preferences_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is not installed. Opens the window by its command, changes the tools panel side and the date
pattern, closes it with OK, quits, and checks that a second run starts with the new settings.
"""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (WAIT, Driver, Failure, check, poll,  # noqa: E402
                            program_environment, run_on_xvfb, save_screenshot)


class Program:
    """One run of the program with its automation socket."""

    def __init__(self, program, temp, display, log_name):
        env, self.control = program_environment(temp, display)
        if os.path.exists(self.control):
            os.remove(self.control)
        self.log = open(os.path.join(temp, log_name), "w")
        self.process = subprocess.Popen([program, "--control", self.control], env=env,
                                        stdout=self.log, stderr=self.log)
        poll("the automation socket",
             lambda: os.path.exists(self.control) or self.process.poll() is not None)
        check(self.process.poll() is None, "the program ended before opening its socket")
        self.driver = Driver(self.control)

    def quit(self):
        reply = self.driver.ok("ui.quit")
        check(reply == {"quitting": True, "needs_confirmation": False}, f"ui.quit: {reply}")
        try:
            code = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after ui.quit")
        check(code == 0, f"the program ended with {code}")
        self.process = None

    def kill(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()


def widgets(driver):
    return driver.ok("ui.inspect", {"limit": 1000})["widgets"]


def labels(driver):
    return [w.get("label", "") for w in widgets(driver)]


def choose(driver, drop_down, entry):
    driver.ok("ui.click", {"label": drop_down})
    poll(f"the entry {entry}", lambda: entry in labels(driver))
    driver.ok("ui.click", {"label": entry})


def type_into(driver, field, text):
    """Focuses the field (which selects its text) and types over it."""
    driver.ok("ui.focus", {"label": field})
    check(driver.ok("ui.type", {"text": text}) == {"typed": True}, "ui.type")


def scroll_to_end(driver):
    """Drags the window's scroll bar to its end, so the lower rows show in screenshots."""
    dialog = [w for w in widgets(driver) if w["role"] == "Dialog" and w.get("label") == "Preferences"]
    check(len(dialog) == 1, "the Preferences window is not listed")
    x0, y0, x1, y1 = dialog[0]["rect"]
    # The bar (8 points) stands at the body's right edge, inside the card's 20-point padding.
    x = x1 - 24
    driver.ok("ui.drag", {"from": [x, y0 + 30], "to": [x, y1 + (y1 - y0)]})


def settings_text(temp):
    files = glob.glob(os.path.join(temp, "**", "app.ron"), recursive=True)
    check(len(files) == 1, f"settings files: {files}")
    with open(files[0], encoding="utf-8") as f:
        return f.read()


def first_run(program, temp, display):
    run = Program(program, temp, display, "first.log")
    try:
        driver = run.driver
        check(driver.state()["dialog"] is None, "a dialog is open at start")
        check(driver.state()["tools_side"] == "left", "tools side at start")
        check(driver.ok("ui.command", {"id": "app.preferences"}) == {"ran": "app.preferences"},
              "ui.command app.preferences")
        poll("the Preferences window", lambda: driver.state()["dialog"] == "Preferences")
        poll("the window's rows", lambda: "Interface language" in labels(driver))
        save_screenshot(driver, program, "e2e_preferences.png")

        # A language chosen in the list is in force at once; the drop-down keeps its English name.
        choose(driver, "Interface language", "Deutsch")
        poll("the German interface", lambda: driver.state()["language"] == "de")
        choose(driver, "Interface language", "English")
        poll("the English interface", lambda: driver.state()["language"] == "en")

        driver.ok("ui.click", {"label": "Right"})
        poll("the tools panel on the right", lambda: driver.state()["tools_side"] == "right")

        # A three-letter year is refused: the message shows in red and the old pattern stays.
        type_into(driver, "Pattern", "dd.mm.yyy")
        poll("the refusal under the pattern field",
             lambda: any("yyy" in text and text != "dd.mm.yyy" for text in labels(driver)))
        scroll_to_end(driver)
        save_screenshot(driver, program, "e2e_preferences_bad_pattern.png")
        # One y fewer is a good pattern, stored at once; its preview has a two-digit year.
        driver.ok("ui.focus", {"label": "Pattern"})
        driver.ok("ui.key", {"key": "End"})
        driver.ok("ui.key", {"key": "Backspace"})
        poll("today's date under the field",
             lambda: any(text.startswith("Today: ") for text in labels(driver)))

        # The reading colours show their own controls once a preset is chosen.
        choose(driver, "Replace document colours", "Yellow on black")
        poll("the custom colour controls", lambda: "Page background" in labels(driver))
        scroll_to_end(driver)
        save_screenshot(driver, program, "e2e_preferences_colours.png")

        driver.ok("ui.click", {"label": "OK"})
        poll("the window to close", lambda: driver.state()["dialog"] is None)
        check(driver.state()["tools_side"] == "right", "the tools side after OK")
        run.quit()
    finally:
        run.kill()
    stored = settings_text(temp)
    check("dd.mm.yy" in stored and "dd.mm.yyy" not in stored,
          "the settings file lacks the new date pattern")


def second_run(program, temp, display):
    run = Program(program, temp, display, "second.log")
    try:
        driver = run.driver
        check(driver.state()["tools_side"] == "right", "the tools side after a restart")
        driver.ok("ui.command", {"id": "app.preferences"})
        poll("the Preferences window again", lambda: driver.state()["dialog"] == "Preferences")
        fields = {w.get("label"): w.get("value") for w in widgets(driver)}
        check(fields.get("Pattern") == "dd.mm.yy", f"the pattern after a restart: {fields}")
        check(fields.get("Replace document colours") == "Yellow on black",
              f"the reading colours after a restart: {fields}")
        # OK ends the scrolled body: a button scrolled out of view takes no clicks.
        scroll_to_end(driver)
        driver.ok("ui.click", {"label": "OK"})
        poll("the window to close", lambda: driver.state()["dialog"] is None)
        run.quit()
    finally:
        run.kill()


def run(program, temp, display):
    first_run(program, temp, display)
    second_run(program, temp, display)


def main():
    return run_on_xvfb("preferences", ("Xvfb",), False, run, logs=("first.log", "second.log"))


if __name__ == "__main__":
    sys.exit(main())
