#!/usr/bin/env python3
"""The find bar's final count on a paper, once per fresh window: open the paper, Ctrl+F, type the
word, and read the counter once every page has answered (no "+" left) or after LIMIT seconds.
The rounds (BENCH_ROUNDS, 20 unless set) are printed one a line with the seconds the count took
and any page the renderer gave up, then how many rounds ended right.

By default the paper is the 14-page TeX paper (tests/data/tex-paper-14.pdf, 19 matches of
"quokka"); BENCH_PDF, BENCH_WORD and BENCH_MATCHES name another (the shared corpus's
from-users/tracemonkey.pdf has 38 of "tracing"). BENCH_CORES ("0-1", "2,5") pins the program to
those processors and, with BENCH_LOAD busy loops (8 unless set), loads the same ones, so its
workers wait for a processor as they would beside `stress-ng --cpu 8 --taskset ...`.

Software OpenGL under a private X server, driven through the automation socket. Run from the
repository root:
    BENCH_CORES=0-1 python3 bench/find_under_load.py build/src/app/folionix
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402

PAPER = os.environ.get("BENCH_PDF") or os.path.join("tests", "data", "tex-paper-14.pdf")
WORD = os.environ.get("BENCH_WORD") or "quokka"
MATCHES = int(os.environ.get("BENCH_MATCHES") or 19)
LIMIT = 120.0
COUNT = re.compile(r"^\d+ of \d+\+?$|^No matches$|^Searching")
GAVE_UP = re.compile(r"took longer than \d+ s|could not be searched|skipped earlier")


def cores():
    """The processors named by BENCH_CORES, or None."""
    text = os.environ.get("BENCH_CORES", "").strip()
    if not text:
        return None
    found = set()
    for part in text.split(","):
        low, _, high = part.partition("-")
        found.update(range(int(low), int(high or low) + 1))
    return found


@contextlib.contextmanager
def load_on(processors):
    """Busy loops pinned to `processors` while the block runs; nothing without processors."""
    loops = []
    if processors:
        count = int(os.environ.get("BENCH_LOAD") or 8)
        pin = ",".join(str(p) for p in sorted(processors))
        loops = [subprocess.Popen(["taskset", "-c", pin, sys.executable, "-c", "while True: pass"])
                 for _ in range(count)]
    try:
        yield
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


def labels(driver):
    found = driver.ok("ui.inspect", {"role": "label", "query": ""})["widgets"]
    return [w.get("label", "") for w in found]


def given_up_lines(temp):
    path = os.path.join(temp, "program.log")
    if not os.path.exists(path):
        return []
    with open(path, errors="replace") as f:
        return [line.strip() for line in f if GAVE_UP.search(line)]


def one_round(program, display, processors):
    temp = tempfile.mkdtemp(prefix="folionix-find-load-")
    # The program's threads take the affinity of the process that starts it.
    before = os.sched_getaffinity(0)
    if processors:
        os.sched_setaffinity(0, processors)
    try:
        with e2e.running_program(program, temp, display) as (app, driver):
            os.sched_setaffinity(0, before)
            driver.ok("ui.open", {"path": os.path.abspath(PAPER)})
            e2e.poll("the paper's tab", lambda: e2e.active(driver))
            driver.ok("ui.key", {"key": "F", "modifiers": ["ctrl"]})
            e2e.poll("the find bar", lambda: (e2e.active(driver) or {}).get("find_open"))
            asked = time.monotonic()
            driver.ok("ui.type", {"text": WORD})
            count, notes = "", []
            while time.monotonic() - asked < LIMIT:
                shown = labels(driver)
                counts = [t for t in shown if COUNT.match(t)]
                notes = [t for t in shown if "could not be searched" in t]
                count = counts[0] if counts else ""
                if count and "+" not in count and not count.startswith("Searching"):
                    break
                time.sleep(0.1)
            took = time.monotonic() - asked
            driver.ok("ui.quit")
        logged = given_up_lines(temp)
    finally:
        os.sched_setaffinity(0, before)
        shutil.rmtree(temp, ignore_errors=True)
    return count, notes + logged, took


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "20") or 20)
    processors = cores()
    right = 0
    with load_on(processors):
        for n in range(rounds):
            count, notes, took = one_round(program, display, processors)
            ok = count.endswith(f" of {MATCHES}")
            right += ok
            print(f"round {n + 1}: \"{count}\" {' | '.join(notes)} after {took:.1f} s"
                  f"{'' if ok else '  <- short'}", flush=True)
    print(f"{right} of {rounds} rounds counted {MATCHES}")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("find_under_load", ("Xvfb",), False, body))
