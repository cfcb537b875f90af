#!/usr/bin/env python3
"""`bookmark.add` on a flat outline of BOOKMARKS bookmarks in the window: the time the command
takes to answer and the slowest answer of `ui.state` on a second connection (asked every 20 ms)
while it runs and for two seconds after, beside the same window idle. Whole process.

Software OpenGL under a private X server, driven through the automation socket. Run from the
repository root:
    python3 bench/window_bookmark_add.py build/src/app/folionix
"""
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402
import save_wait_e2e as save_wait  # noqa: E402

GOAL = 0.5  # seconds, the slowest answer while a bookmark is added
STEP = 0.02
BOOKMARKS = int(os.environ.get("BENCH_BOOKMARKS", "100000") or 100000)


def watched(watcher, seconds=None, while_running=None):
    """Times the watcher's state answers for `seconds`, or while `while_running` runs."""
    times, stop = [], threading.Event()

    def watch():
        while not stop.is_set():
            asked = time.monotonic()
            watcher.state()
            times.append(time.monotonic() - asked)
            time.sleep(STEP)

    thread = threading.Thread(target=watch)
    thread.start()
    if while_running:
        while_running()
    if seconds:
        time.sleep(seconds)
    stop.set()
    thread.join()
    return times


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "3") or 3)
    source = os.path.join(temp, "outline.pdf")
    save_wait.outline_pdf(source, BOOKMARKS)
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    calls, slowest = [], []
    with e2e.running_program(program, temp, display) as (_, driver):
        driver.ok("ui.open", {"path": source})
        e2e.poll("the document's tab", lambda: driver.state()["active"])
        watcher = e2e.Driver(control)
        idle = watched(watcher, seconds=3)
        for _ in range(rounds):
            took = []

            def add():
                asked = time.monotonic()
                driver.ok("ui.command", {"id": "bookmark.add"})
                took.append(time.monotonic() - asked)

            times = watched(watcher, seconds=2, while_running=add)
            calls.append(took[0])
            slowest.append(max(times))
        # The adds show the Bookmarks panel: the window with it open, nothing running.
        after = watched(watcher, seconds=3)
    print(f"load average {os.getloadavg()[0]:.1f}, {rounds} adds, {BOOKMARKS} bookmarks")
    print(f"bookmark.add answered after: median {statistics.median(calls) * 1000:.0f} ms, "
          f"slowest {max(calls) * 1000:.0f} ms")
    print(f"slowest state answer around each add (goal <= {GOAL * 1000:.0f} ms): "
          f"median {statistics.median(slowest) * 1000:.0f} ms, worst {max(slowest) * 1000:.0f} ms")
    print(f"the same window idle: slowest {max(idle) * 1000:.0f} ms; with the Bookmarks panel "
          f"shown: median {statistics.median(after) * 1000:.0f} ms, slowest {max(after) * 1000:.0f} ms")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_bookmark_add", ("Xvfb",), False, body))
