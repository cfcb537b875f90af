#!/usr/bin/env python3
"""The window's answers while long work runs: the time `ui.state` takes to answer during Save As
of a file of 500,000 bookmarks (the save runs on a worker) and during a document script busy for
seconds (typed into the JavaScript console of a one-page file, stopped after SCRIPT_SECONDS), beside the same window
with the same document shown and nothing running, asked as often for as long. Whole process on
every row.

Software OpenGL under a private X server, driven through the automation socket (a second
connection watches while the first waits for the console's Run), asked every 50 ms. Run from the
repository root:
    python3 bench/window_busy.py build/src/app/folionix
"""
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402
import save_wait_e2e as save_wait  # noqa: E402
import script_wait_e2e as script_wait  # noqa: E402

GOAL = 0.5  # seconds, the slowest answer while work runs
STEP = 0.05
SCRIPT_SECONDS = 3.0


def answers(driver, keep_going):
    """Times every state answer while keep_going(state) holds."""
    times = []
    while True:
        asked = time.monotonic()
        state = driver.state()
        times.append(time.monotonic() - asked)
        if not keep_going(state):
            return times
        e2e.check(len(times) < 180 / STEP, "the work did not end")
        time.sleep(STEP)


def row(name, times):
    return (f"{name}: {len(times)} answers, median {statistics.median(times) * 1000:.1f} ms, "
            f"slowest {max(times) * 1000:.1f} ms")


def idle_for(driver, seconds):
    until = time.monotonic() + seconds
    return answers(driver, lambda s: time.monotonic() < until)


def script_running(state):
    busy = state.get("busy")
    return busy and busy["job"] == "script"


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "3") or 3)
    source = os.path.join(temp, "bookmarks.pdf")
    save_wait.outline_pdf(source, save_wait.BOOKMARKS)
    picker = os.path.join(temp, "picker.txt")
    targets = [os.path.join(temp, f"saved-{r}.pdf") for r in range(rounds)]
    with open(picker, "w") as f:
        f.write("".join(t + "\n" for t in targets))
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    saving, scripting, idle = [], [], []
    with e2e.running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (_, driver):
        driver.ok("ui.open", {"path": source})
        e2e.poll("the document's tab", lambda: driver.state()["active"])
        watcher = e2e.Driver(control)
        for target in targets:
            driver.ok("ui.command", {"id": "file.save_as"})
            e2e.poll("the running save", lambda: driver.state().get("busy"))
            started = time.monotonic()
            saving += answers(driver, lambda s: s.get("busy"))
            ran = time.monotonic() - started
            e2e.poll("the saved file", lambda: os.path.exists(target))
            idle += idle_for(driver, ran)
        for r in range(rounds):
            # A stopped script turns its document's scripts off: each round runs on a new copy.
            copy = os.path.join(temp, f"script-{r}.pdf")
            shutil.copyfile(e2e.TEXT_PAGE, copy)
            driver.ok("ui.open", {"path": copy})
            e2e.poll("the copy's tab", lambda: any(
                d["name"] == os.path.basename(copy) and d["active"] for d in driver.state()["documents"]))
            driver.ok("ui.command", {"id": "tools.js_console"})
            clicker = script_wait.start_script(driver, script_wait.NORMALISING)
            e2e.poll("the running script", lambda: script_running(watcher.state()))
            until = time.monotonic() + SCRIPT_SECONDS
            scripting += answers(watcher, lambda s: script_running(s) and time.monotonic() < until)
            watcher.ok("ui.command", {"id": "script.stop"})
            e2e.poll("the stopped script", lambda: "busy" not in watcher.state())
            clicker.join(10)
            e2e.click_close(driver)
            e2e.poll("the console closed", lambda: driver.state()["dialog"] is None)
            idle += idle_for(driver, SCRIPT_SECONDS)
    print(f"load average {os.getloadavg()[0]:.1f}, {rounds} rounds, {save_wait.BOOKMARKS} bookmarks")
    print(row(f"while Save As runs (goal slowest <= {GOAL * 1000:.0f} ms)", saving))
    print(row(f"while a document script runs (goal slowest <= {GOAL * 1000:.0f} ms)", scripting))
    print(row("the same window idle", idle))


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_busy", ("Xvfb",), False, body))
