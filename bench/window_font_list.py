#!/usr/bin/env python3
"""The first opening of the text box's font list (Format text, the installed fonts on) in the
window: the slowest answer of `ui.state` on a second connection (asked every 20 ms) from the
click on the Font drop-down until three seconds after it, beside the slowest answer in the
IDLE seconds (default 3) between typing the box's TEXT (default Japanese) and that click. The
list is not looked into meanwhile: the tree of every installed face would take frames of its own.
Whole process.

Software OpenGL under a private X server, driven through the automation socket. Run from the
repository root:
    python3 bench/window_font_list.py build/src/app/folionix
"""
import os
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402
import font_list_e2e as font_list  # noqa: E402

GOAL = 0.5  # seconds, the slowest answer while the list opens
STEP = 0.02


def body(program, temp, display):
    form = os.path.join(temp, "form.pdf")
    shutil.copyfile(font_list.FORM, form)
    text = os.environ.get("TEXT") or font_list.JAPANESE
    idle_seconds = float(os.environ.get("IDLE", "3"))
    with e2e.running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (_, driver):
        font_list.open_text_box(driver, form)
        driver.ok("ui.type", {"text": text})
        combo = e2e.poll("the Font drop-down", lambda: e2e.labelled(driver, "Font"))[0]
        watcher = e2e.Driver(os.path.join(temp, "runtime", "automation", "control.sock"))
        times, stop, start = [], threading.Event(), [time.monotonic()]
        slow = []  # (seconds from the phase's start, answer time) of answers over 0.1 s

        def watch():
            while not stop.is_set():
                asked = time.monotonic()
                watcher.state()
                times.append(time.monotonic() - asked)
                if times[-1] > 0.1:
                    slow.append((round(asked - start[0], 2), round(times[-1], 2)))
                time.sleep(STEP)

        thread = threading.Thread(target=watch)
        thread.start()
        time.sleep(idle_seconds)
        idle, idle_slow = max(times), list(slow)
        times.clear()
        slow.clear()
        start[0] = time.monotonic()
        e2e.click_widget(driver, combo)
        time.sleep(3)
        stop.set()
        thread.join()
        e2e.check(font_list.font_count(driver), "the list shows no count of installed fonts")
    print(f"load average {os.getloadavg()[0]:.1f}, typed {text!r}")
    print(f"slowest answer after typing, before the list (idle): {idle * 1000:.0f} ms {idle_slow}")
    print(f"slowest answer while the list opens (goal <= {GOAL * 1000:.0f} ms): "
          f"{max(times) * 1000:.0f} ms {slow}")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_font_list", ("Xvfb",), False, body))
