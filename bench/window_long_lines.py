#!/usr/bin/env python3
"""A user's paragraph of 455 lines of about 1,300 characters, every line ending in a broken or
compound word, opened with Edit text in the window and used as a user would: pointer moves over
the page, letters typed at its start, sixteen Deletes, Enter. Each answer is timed from the key
or the move to the reply of `ui.state`, the window thread's processor time is read from /proc
around the pointer moves (a frame's cost while the paragraph stands open) and the open paragraph
left alone, and Enter is timed until the edit is in the document. Whole process.

Software OpenGL under a private X server, the page fitted to the width (the whole paragraph's
width in view), driven through the automation socket. Run from the repository root:
    python3 bench/window_long_lines.py build/src/app/folionix
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402

FILE = "../shared/corpus/from-users/long-paragraph-hyphens.pdf"
SIZE = (3000.0, 14400.0)
FIRST_LINE = (60.0, 14301.0)  # a point on the paragraph's first line, in page points
TYPED = "Zebra"
MOVES = 20


def thread_seconds(pid):
    """User and system time the window's own thread (the process's first) has spent so far."""
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def process_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def answered_after(driver, method, params):
    asked = time.monotonic()
    driver.ok(method, params)
    driver.state()
    return time.monotonic() - asked


def spread(times):
    return (f"median {statistics.median(times):.3f} s, slowest {max(times):.3f} s "
            f"({len(times)})")


def one_round(program, temp, display):
    with e2e.running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(FILE)})
        e2e.poll("the settled page", lambda: e2e.settled_page(driver), e2e.time_bound(120))
        driver.ok("ui.command", {"id": "view.fit_width_scrolling"})
        e2e.poll("the page fitted", lambda: e2e.settled_page(driver), e2e.time_bound(120))
        page = e2e.active(driver)["pages_on_screen"][0]["rect"]
        e2e.choose_tool(driver, "edit.edit_text", "edit-text")
        at = e2e.page_to_screen(page, *FIRST_LINE, SIZE)
        e2e.click_until_open_paragraph(driver, at, "the long paragraph")
        e2e.poll("the paragraph laid out",
                 lambda: e2e.active(driver)["canvas"].get("paragraph_preview_laid"),
                 e2e.time_bound(180))
        e2e.poll("the page behind the paragraph",
                 lambda: e2e.active(driver)["canvas"]["editor_backgrounds"]["text"],
                 e2e.time_bound(60))
        time.sleep(1)
        zoom = driver.state()["active"]["zoom_percent"]
        moved = []
        # The processor time is counted in ticks of 10 ms: it is read around all the moves.
        before = thread_seconds(app.pid)
        for i in range(MOVES):
            moved.append(answered_after(driver, "ui.move",
                                        {"x": at[0] + 40 + 7 * i, "y": at[1] + 200 + 5 * i}))
        cpu = (thread_seconds(app.pid) - before) / MOVES
        driver.ok("ui.key", {"key": "Home"})
        typed = [answered_after(driver, "ui.type", {"text": letter}) for letter in TYPED]
        deleted = [answered_after(driver, "ui.key", {"key": "Delete"}) for _ in range(16)]
        time.sleep(3)
        before = process_seconds(app.pid)
        time.sleep(3)
        idle = (process_seconds(app.pid) - before) / 3
        began = time.monotonic()
        driver.ok("ui.key", {"key": "Enter"})
        e2e.poll("the paragraph committed", lambda: e2e.paragraph_committed(e2e.active(driver)),
                 e2e.time_bound(300))
        e2e.poll("the edit in the document", lambda: driver.state()["progress"] is None,
                 e2e.time_bound(300))
        committed = time.monotonic() - began
        driver.ok("ui.quit")
    return zoom, moved, cpu, typed, deleted, sum(deleted), idle, committed


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "2") or 2)
    for r in range(rounds):
        folder = os.path.join(temp, f"round-{r}")
        os.makedirs(folder)
        zoom, moved, cpu, typed, deleted, deletes, idle, committed = one_round(program, folder,
                                                                               display)
        print(f"round {r + 1}, load average {os.getloadavg()[0]:.1f}, zoom {zoom} %")
        print(f"  pointer move answered: {spread(moved)}; window thread "
              f"{cpu * 1000:.0f} ms a move")
        print(f"  letter answered: {spread(typed)}")
        print(f"  Delete answered: {spread(deleted)}; sixteen in {deletes:.2f} s")
        print(f"  open and idle: {idle * 100:.1f} % of a core")
        print(f"  Enter: the edit in the document after {committed:.2f} s")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_long_lines", ("Xvfb",), True, body))
