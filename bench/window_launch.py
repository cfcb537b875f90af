#!/usr/bin/env python3
"""Launch to page 1 on screen: the time from starting the window with a file on its command line
to the first moment its automation state shows a drawn picture of the file's first page, for
big.pdf and for a one-page file, in alternating rounds (BENCH_ROUNDS, default 3; medians).

Every launch has fresh settings and cache folders and the default settings, installed fonts
included, but two kinds of launch are timed: the usual one, with the OpenGL driver's shader cache
kept from an earlier launch (as the user's cache folder keeps it), and the first one, with that
cache empty, so the driver compiles its shaders again (after an installation or a driver update).
Beside them, in the same rounds, the usual launch with the installed fonts off
(FOLIONIX_SYSTEM_FONTS=0, as the window tests run).

Software OpenGL under a private X server, driven through the automation socket, which is asked
every 5 ms. Run from the repository root:
    python3 bench/window_launch.py build/src/app/folionix
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import automation_e2e as e2e  # noqa: E402

ONE_PAGE = e2e.TEXT_PAGE
BIG = os.path.join(os.environ.get("PERF_DIR", "/tmp/perf"), "big.pdf")
GOALS = {"big.pdf": 0.45, "a one-page file": 0.35}
STEP = 0.005


def wait_for(probe, limit=120.0):
    deadline = time.monotonic() + limit
    while True:
        value = probe()
        if value:
            return value
        e2e.check(time.monotonic() < deadline, "timed out")
        time.sleep(STEP)


def launch_seconds(program, temp, display, path, run, shader_cache, system_fonts=True):
    """Seconds from the start of the program to its first page on screen."""
    folder = os.path.join(temp, f"{os.path.basename(path)}-{run}")
    env, control = e2e.program_environment(folder, display)
    if system_fonts:
        del env["FOLIONIX_SYSTEM_FONTS"]  # the default: installed fonts on
    if shader_cache:
        env["MESA_SHADER_CACHE_DIR"] = shader_cache
    with open(os.path.join(folder, "program.log"), "w") as log:
        start = time.monotonic()
        app = subprocess.Popen([program, "--control", control, os.path.abspath(path)], env=env,
                               stdout=log, stderr=log)
        try:
            wait_for(lambda: os.path.exists(control) or app.poll() is not None)
            e2e.check(app.poll() is None, "the program ended before opening its socket")
            driver = e2e.Driver(control)
            wait_for(lambda: e2e.first_page_ready(driver))
            return time.monotonic() - start
        finally:
            app.kill()
            app.wait()


def body(program, temp, display):
    e2e.check(os.path.exists(BIG), f"{BIG} is missing: run ../shared/tools/make-perf-files.sh")
    rounds = int(os.environ.get("BENCH_ROUNDS", "3") or 3)
    files = {"big.pdf": BIG, "a one-page file": ONE_PAGE}
    kept_cache = os.path.join(temp, "shader-cache")
    # One untimed launch of each file fills the kept cache.
    for name, path in files.items():
        launch_seconds(program, temp, display, path, "warm-up", kept_cache)
    usual = {name: [] for name in files}
    first = {name: [] for name in files}
    fonts_off = {name: [] for name in files}
    loads = []
    for r in range(rounds):
        for name, path in files.items():
            usual[name].append(launch_seconds(program, temp, display, path, f"{r}", kept_cache))
            fonts_off[name].append(launch_seconds(program, temp, display, path, f"{r}-off",
                                                  kept_cache, system_fonts=False))
            empty = os.path.join(temp, f"shader-cache-{name}-{r}".replace(" ", "-"))
            first[name].append(launch_seconds(program, temp, display, path, f"{r}-first", empty))
            loads.append(os.getloadavg()[0])
    print(f"load average {min(loads):.1f}-{max(loads):.1f}, {rounds} rounds")
    for name in files:
        for kind, values in (("", usual[name]), (", shader cache empty", first[name]),
                             (", installed fonts off", fonts_off[name])):
            goal = f" (goal <= {GOALS[name]} s)" if not kind else ""
            print(f"{name}{kind}: median {statistics.median(values):.3f} s, best {min(values):.3f} s"
                  f"{goal}: " + " ".join(f"{v:.3f}" for v in values))


if __name__ == "__main__":
    sys.exit(e2e.run_on_xvfb("window_launch", ("Xvfb",), True, body))
