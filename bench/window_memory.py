#!/usr/bin/env python3
"""The window's resident memory with big.pdf open and its first page shown, beside the same with
a one-page file, then after one small edit of big.pdf (the edited state must share the file's
bytes with the renderer, not join a second copy of them).

Not a timed benchmark: it reads VmRSS (now) and VmHWM (peak) from /proc, once the resident
figure holds still, with the part of VmRSS that is the program's own memory (RssAnon) apart from
the pages of mapped files (RssFile: libraries, and a large document's file, which is mapped from
the system's file cache), while the window runs under a private X server, driven through its
automation socket. Run from the repository root:
    python3 bench/window_memory.py build/src/app/folionix
The goal printed beside big.pdf is the one-page figure plus the file's size.
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402

ONE_PAGE = e2e.TEXT_PAGE
BIG = os.path.join(os.environ.get("PERF_DIR", "/tmp/perf"), "big.pdf")
# big.pdf's first page is drawn after its 8,496-page list is read: give it longer than usual.
OPEN_WAIT = 120.0


def memory_mib(pid):
    """VmRSS, VmHWM and RssAnon of the process in MiB."""
    found = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon"):
                found[key] = int(value.split()[0]) / 1024
    return found["VmRSS"], found["VmHWM"], found["RssAnon"]


def settled_memory(pid, limit=45.0):
    """(rss, peak, anonymous) once the resident figure has held within half a MiB for three seconds: a large
    document's report is read on a thread after its first page is shown, and the window hands
    back what that reading freed when it ends."""
    readings = [memory_mib(pid)]
    start = time.monotonic()
    while time.monotonic() - start < limit:
        time.sleep(0.5)
        readings.append(memory_mib(pid))
        recent = [rss for rss, _, _ in readings[-7:]]
        if len(recent) == 7 and max(recent) - min(recent) <= 0.5:
            break
    return readings[-1]


def shown_and_settled(driver, name):
    if not e2e.active_document(driver.state(), name):
        return None
    return e2e.settled_page(driver)


def measure(program, temp, display, path, edit):
    """(rss, peak, anonymous) with the file's first page on screen; with `edit`, also after one edit."""
    name = os.path.basename(path)
    figures = []
    with e2e.running_program(program, os.path.join(temp, name), display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(path)})
        e2e.poll(f"{name}'s first page", lambda: shown_and_settled(driver, name), OPEN_WAIT)
        figures.append(settled_memory(app.pid))
        if edit:
            driver.ok("ui.command", {"id": "page.rotate"})
            e2e.poll("the edit", lambda: e2e.active_document(driver.state(), name)["dirty"])
            e2e.poll("the edited page", lambda: e2e.settled_page(driver), OPEN_WAIT)
            figures.append(settled_memory(app.pid))
    return figures


def body(program, temp, display):
    e2e.check(os.path.exists(BIG), f"{BIG} is missing: run ../shared/tools/make-perf-files.sh")
    size_mib = os.path.getsize(BIG) / (1 << 20)
    [(one_rss, one_peak, one_anon)] = measure(program, temp, display, ONE_PAGE, edit=False)
    [(big_rss, big_peak, big_anon), (edit_rss, edit_peak, edit_anon)] = measure(
        program, temp, display, BIG, edit=True)
    goal = one_rss + size_mib
    print(f"load average {os.getloadavg()[0]:.1f}")
    print(f"{'window with':<34} {'resident MiB':>12} {'peak MiB':>9} {'own MiB':>8}")
    rows = (("a one-page file", one_rss, one_peak, one_anon),
            ("big.pdf (%.0f MiB), first page" % size_mib, big_rss, big_peak, big_anon),
            ("big.pdf after one page rotated", edit_rss, edit_peak, edit_anon))
    for label, rss, peak, anon in rows:
        print(f"{label:<34} {rss:>12.0f} {peak:>9.0f} {anon:>8.0f}")
    print(f"big.pdf over the one-page file: {(big_rss - one_rss) / size_mib:.2f}x the file's size "
          f"(goal <= 1.0x, {goal:.0f} MiB); the edit added {edit_rss - big_rss:.0f} MiB; "
          f"own memory (resident less mapped files) {(big_anon - one_anon) / size_mib:.2f}x")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_memory", ("Xvfb",), True, body))
