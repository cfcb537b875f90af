#!/usr/bin/env python3
"""The first Japanese text typed in the window (a text box on a form, the installed fonts on):
the slowest answer of `ui.state` on a second connection (asked every 20 ms) from the typing
until a second after the installed fallback faces are in the interface's font atlas, how long
they took to arrive, and whether the frame then still draws a missing-glyph sign. The window
with the text is saved as window_first_cjk.png in the build folder. Whole process.

Software OpenGL under a private X server, driven through the automation socket. Run from the
repository root:
    python3 bench/window_first_cjk.py build/src/app/folionix
"""
import os
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402
import font_list_e2e as font_list  # noqa: E402

GOAL = 0.5  # seconds, the slowest answer while the fallback faces arrive
STEP = 0.02


def body(program, temp, display):
    form = os.path.join(temp, "form.pdf")
    shutil.copyfile(font_list.FORM, form)
    text = os.environ.get("TEXT") or font_list.JAPANESE
    with e2e.running_program(program, temp, display, FOLIONIX_SYSTEM_FONTS="1") as (_, driver):
        font_list.open_text_box(driver, form)
        e2e.check(driver.state()["interface_fallbacks"] == "not needed",
                  "the fallbacks were needed before the text was typed")
        watcher = e2e.Driver(os.path.join(temp, "runtime", "automation", "control.sock"))
        times, stop, start = [], threading.Event(), time.monotonic()
        slow = []  # (seconds from the typing, answer time) of answers over 0.1 s
        installed = []

        def watch():
            while not stop.is_set():
                asked = time.monotonic()
                state = watcher.state()
                times.append(time.monotonic() - asked)
                if times[-1] > 0.1:
                    slow.append((round(asked - start, 2), round(times[-1], 2)))
                if not installed and state["interface_fallbacks"] == "installed":
                    installed.append(time.monotonic() - start)
                time.sleep(STEP)

        thread = threading.Thread(target=watch)
        thread.start()
        driver.ok("ui.type", {"text": text})
        e2e.poll("the fallbacks installed", lambda: installed)
        time.sleep(1)
        stop.set()
        thread.join()
        missing = driver.state()["missing_glyph_drawn"]
        e2e.save_screenshot(driver, program, "window_first_cjk.png")
    print(f"load average {os.getloadavg()[0]:.1f}, typed {text!r}")
    print(f"fallbacks installed {installed[0]:.2f} s after the typing; "
          f"missing-glyph sign drawn after: {missing}")
    print(f"slowest answer from the typing (goal <= {GOAL * 1000:.0f} ms): "
          f"{max(times) * 1000:.0f} ms {slow}")
    e2e.check(not missing, "the typed text still draws the missing-glyph sign")


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_first_cjk", ("Xvfb",), False, body))
