#!/usr/bin/env python3
"""The find bar's final count on the 14-page TeX paper (tests/data/tex-paper-14.pdf, 19 matches
of "quokka"), once per fresh window: open the paper, Ctrl+F, type the word, and read the
counter once every page has answered (no "+" left) or after LIMIT seconds. Meant to be run
beside a load such as `stress-ng --cpu 12`; the rounds (BENCH_ROUNDS, 20 unless set) are
printed one a line with the seconds the count took, then how many rounds ended right.

Software OpenGL under a private X server, driven through the automation socket. Run from the
repository root:
    python3 bench/find_under_load.py build/src/app/folionix
"""
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402

PAPER = os.path.join("tests", "data", "tex-paper-14.pdf")
WORD = "quokka"
MATCHES = 19
LIMIT = 120.0
COUNT = re.compile(r"^\d+ of \d+\+?$|^No matches$|^Searching")


def labels(driver):
    found = driver.ok("ui.inspect", {"role": "label", "query": ""})["widgets"]
    return [w.get("label", "") for w in found]


def one_round(program, display):
    temp = tempfile.mkdtemp(prefix="folionix-find-load-")
    with e2e.running_program(program, temp, display) as (app, driver):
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
    shutil.rmtree(temp, ignore_errors=True)
    return count, notes, took


def body(program, temp, display):
    rounds = int(os.environ.get("BENCH_ROUNDS", "20") or 20)
    right = 0
    for n in range(rounds):
        count, notes, took = one_round(program, display)
        ok = count.endswith(f" of {MATCHES}")
        right += ok
        print(f"round {n + 1}: \"{count}\" {' '.join(notes)} after {took:.1f} s"
              f"{'' if ok else '  <- short'}", flush=True)
    print(f"{right} of {rounds} rounds counted {MATCHES}")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("find_under_load", ("Xvfb",), False, body))
