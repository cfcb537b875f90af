#!/usr/bin/env python3
"""The window's answers while a long save runs: the time `ui.state` takes to answer during Save As
of a file of 500,000 bookmarks (the save runs on a worker), beside the same window with the same
document shown and nothing running, asked as often for as long. Whole process on both sides.

Software OpenGL under a private X server, driven through the automation socket, which is asked
every 50 ms. Run from the repository root:
    python3 bench/window_save.py build/src/app/folionix
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402
import save_wait_e2e as save_wait  # noqa: E402

GOAL = 0.5  # seconds, the slowest answer while saving
STEP = 0.05


def answers(driver, keep_going):
    """Times every state answer while keep_going(state) holds."""
    times = []
    while True:
        asked = time.monotonic()
        state = driver.state()
        times.append(time.monotonic() - asked)
        if not keep_going(state):
            return times
        e2e.check(len(times) < 180 / STEP, "the save did not end")
        time.sleep(STEP)


def row(name, times):
    return (f"{name}: {len(times)} answers, median {statistics.median(times) * 1000:.1f} ms, "
            f"slowest {max(times) * 1000:.1f} ms")


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "3") or 3)
    source = os.path.join(temp, "bookmarks.pdf")
    save_wait.outline_pdf(source, save_wait.BOOKMARKS)
    picker = os.path.join(temp, "picker.txt")
    targets = [os.path.join(temp, f"saved-{r}.pdf") for r in range(rounds)]
    with open(picker, "w") as f:
        f.write("".join(t + "\n" for t in targets))
    saving, idle = [], []
    with e2e.running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (_, driver):
        driver.ok("ui.open", {"path": source})
        e2e.poll("the document's tab", lambda: driver.state()["active"])
        for target in targets:
            driver.ok("ui.command", {"id": "file.save_as"})
            e2e.poll("the running save", lambda: driver.state().get("busy"))
            started = time.monotonic()
            saving += answers(driver, lambda s: s.get("busy"))
            ran = time.monotonic() - started
            e2e.poll("the saved file", lambda: os.path.exists(target))
            until = time.monotonic() + ran
            idle += answers(driver, lambda s: time.monotonic() < until)
    print(f"load average {os.getloadavg()[0]:.1f}, {rounds} rounds, {save_wait.BOOKMARKS} bookmarks")
    print(row(f"while Save As runs (goal slowest <= {GOAL * 1000:.0f} ms)", saving))
    print(row("the same window idle", idle))


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_save", ("Xvfb",), False, body))
