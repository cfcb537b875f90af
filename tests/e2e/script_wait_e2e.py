#!/usr/bin/env python3
"""The window while a document script runs, driven through the automation socket under a private
X server.

Run by CTest from the repository root: script_wait_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. A slow script typed into the JavaScript console runs while a second connection asks
for the window's state: it answers while the script runs and says a script runs (a window
that waited for the script could not), the window shows the running script with its Stop button, and the stop command ends the script,
whose console line says it was stopped. A second script, one native step the engine cannot
interrupt, runs when the program is told to quit: the run is given up on, and the program still
ends within a few seconds with status 0 (a crash at exit once showed here: the engine was left
running when its last thread had been given up on). The screenshots are saved in the build folder as e2e_script_wait_*.png.
"""

import os
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (Driver, check, click_close, poll, run_on_xvfb, running_program,  # noqa: E402
                            save_screenshot, TEXT_PAGE)

# A few iterations, each a long native step that never looks at the interrupt: far below the
# loop limit, long enough to meet the time limit, and stopped at its next iteration.
NORMALISING = ("var s = '\\u00e9'.repeat(1e6); "
               "for (var k = 0; k < 5000; k++) s.normalize('NFD');")
# One native step of seconds that never looks at the interrupt: it outlasts the grace after the
# stop, so the run is given up on while it still runs.
NATIVE = "'\\u00e9'.repeat(1e8).normalize('NFD')"


def console_input(driver):
    for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]:
        if w.get("role") == "TextInput" and w.get("label") == "js-console-input":
            return w
    return None


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def start_script(driver, script):
    """Types the script into the console and clicks Run on a thread: the click's answer waits
    for the frame after the script, so it is read there."""
    field = poll("the console input", lambda: console_input(driver))
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": script})
    poll("the typed script", lambda: (console_input(driver) or {}).get("value") == script)
    clicker = threading.Thread(target=lambda: driver.call("ui.click", {"label": "Run"}))
    clicker.start()
    return clicker


def watch_until_running(watcher, seconds):
    """Asks for the state until the script has run `seconds`; returns the slowest answer."""
    slowest = 0.0
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        asked = time.monotonic()
        state = watcher.state()
        slowest = max(slowest, time.monotonic() - asked)
        running = state.get("busy")
        if running and running["job"] == "script" and running["seconds"] >= seconds:
            return slowest
        time.sleep(0.05)
    check(False, "the state never said that the script runs")
    return slowest


def run(program, temp, display):
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        poll("the document's tab", lambda: driver.state()["active"])
        driver.ok("ui.command", {"id": "tools.js_console"})
        watcher = Driver(control)

        clicker = start_script(driver, NORMALISING)
        # Seeing the script run for a while at all shows the window answers during it; how fast
        # it answers is printed, not judged, since a loaded machine slows every answer.
        slowest = watch_until_running(watcher, 1.5)
        kind, refused = watcher.call("ui.command", {"id": "file.save"})
        check(kind == "error" and "script.stop" in refused, f"a command while waiting: {refused}")
        save_screenshot(watcher, program, "e2e_script_wait_running.png")
        stopped_at = time.monotonic()
        watcher.ok("ui.command", {"id": "script.stop"})
        poll("the stopped script", lambda: "busy" not in watcher.state())
        check(time.monotonic() - stopped_at < 5, "the script did not stop at once")
        clicker.join(10)
        poll("the console's line", lambda: "Error: the script was stopped" in labels(driver))
        save_screenshot(driver, program, "e2e_script_wait_stopped.png")

        # Quitting while a script is inside one long native step: the script is given up on
        # and the program still ends at once, with status 0. The stopped script turned the
        # first document's scripts off, so it runs on a second one.
        click_close(driver)
        poll("the console closed", lambda: driver.state()["dialog"] is None)
        second = os.path.join(temp, "second.pdf")
        shutil.copyfile(TEXT_PAGE, second)
        driver.ok("ui.open", {"path": second})
        poll("the second tab", lambda: any(d["name"] == "second.pdf" and d["active"]
                                           for d in driver.state()["documents"]))
        driver.ok("ui.command", {"id": "tools.js_console"})
        clicker = start_script(driver, NATIVE)
        watch_until_running(watcher, 0.5)
        asked = time.monotonic()
        watcher.ok("ui.quit")
        status = app.wait(timeout=20)
        took = time.monotonic() - asked
        check(status == 0, f"the program ended with status {status}")
        check(took < 6, f"quitting took {took:.1f} s")
        clicker.join(5)
        print(f"slowest answer while the script ran {slowest:.2f} s, quit during a native step "
              f"ended in {took:.1f} s")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("script_wait", ["Xvfb"], True, run))
