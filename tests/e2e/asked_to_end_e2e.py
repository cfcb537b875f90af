#!/usr/bin/env python3
"""The program asked to end from outside, as a desktop asks it: the window manager's close
(WM_DELETE_WINDOW) and the system's ending signals (SIGTERM, SIGINT).

Run by CTest from the repository root: asked_to_end_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or qpdf is not installed.
"""

import glob
import hashlib
import multiprocessing
import os
import random
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, Failure, active_document, answer_bound, answer_unsaved_prompts,  # noqa: E402
                            check, poll, run_on_xvfb, running_program, save_screenshot, write_pdf)
import window_manager  # noqa: E402

ONE_PAGE = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
# Enough text on enough pages that a search of a common word runs for a while.
MANY_PAGES = os.path.join(CORPUS, "big", "geotopo-468-pages-derived.pdf")
CLOSES = 20


def busy():
    while True:
        pass


class Load:
    """One busy process per processor for as long as the block runs: the closes that went
    unheard went so on a machine with every processor taken."""

    def __enter__(self):
        self.procs = [multiprocessing.Process(target=busy, daemon=True)
                      for _ in range(os.cpu_count() or 2)]
        for p in self.procs:
            p.start()
        return self

    def __exit__(self, *_):
        for p in self.procs:
            p.terminate()
        for p in self.procs:
            p.join()


def unsaved(driver):
    return any(d["dirty"] for d in driver.state()["documents"])


def ended(app, within):
    try:
        return app.wait(timeout=within)
    except subprocess.TimeoutExpired:
        return None


def close_until_answered(app, driver, display, what):
    """Sends the close; returns "ended" or "prompt". One close must do: none is sent again."""
    check(window_manager.close_window(display) == 1, f"{what}: not one window takes the close")
    deadline = time.monotonic() + answer_bound(20)
    while time.monotonic() < deadline:
        code = ended(app, 0.1)
        if code is not None:
            check(code == 0, f"{what}: the program ended with {code}")
            return "ended"
        try:
            if driver.state()["close_prompt"]:
                return "prompt"
        except (OSError, ValueError, Failure):
            pass  # the program is closing its end of the socket
    raise Failure(f"{what}: the window manager's close was ignored")


def start_search(driver):
    driver.ok("ui.command", {"id": "edit.find"})
    poll("the find bar", lambda: driver.state()["active"]["find_open"])
    driver.ok("ui.type", {"text": "the"})
    driver.ok("ui.key", {"key": "Enter"})


# Where each close finds the program: what is open, what runs, and what the close must bring.
SITUATIONS = [
    ("no document", None, None, "ended"),
    ("a document open and idle", ONE_PAGE, None, "ended"),
    ("a search running", MANY_PAGES, start_search, "ended"),
    ("an unsaved change", ONE_PAGE,
     lambda driver: driver.ok("ui.command", {"id": "page.rotate"}), "prompt"),
]


def window_manager_closes(program, temp, display):
    rng = random.Random(164)
    outcomes = []
    with Load():
        for n in range(CLOSES):
            name, document, action, wanted = SITUATIONS[n % len(SITUATIONS)]
            what = f"close {n + 1} ({name})"
            with running_program(program, temp, display,
                                 args=[os.path.abspath(document)] if document else []) as (app, driver):
                if document:
                    poll("the document's tab",
                         lambda: active_document(driver.state(), os.path.basename(document)))
                if action:
                    action(driver)
                if wanted == "prompt":
                    poll("the unsaved change", lambda: unsaved(driver))
                # The closes that went unheard came anywhere from the first second on.
                time.sleep(rng.uniform(0.0, 2.5))
                got = close_until_answered(app, driver, display, what)
                check(got == wanted, f"{what}: {got} where {wanted} was due")
                if got == "prompt":
                    if n == 3:
                        save_screenshot(driver, program, "e2e_asked_to_end_close_prompt.png")
                    code = answer_unsaved_prompts(driver, app, "Don't Save")
                    check(code == 0, f"{what}: the program ended with {code} after the prompt")
                outcomes.append(got)
    print(f"{len(outcomes)} closes under load {os.getloadavg()[0]:.1f}: "
          f"{outcomes.count('ended')} ended the program, {outcomes.count('prompt')} asked first")


DRAWING = b"72 72 468 648 re S"


def big_document(path):
    """A one-page document carrying 64 MiB of data, so that a save writes for a while."""
    filler = os.urandom(64 << 20)
    write_pdf(path, [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/PieceInfo << /Filler << /Data 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(DRAWING) + DRAWING + b"\nendstream",
        b"<< /Length %d >>\nstream\n" % len(filler) + filler + b"\nendstream",
    ])


def temporaries(folder):
    return glob.glob(os.path.join(folder, ".*.folionix-*.tmp"))


def page_rotation(path):
    shown = subprocess.run(["qpdf", "--show-object=3", path], capture_output=True, text=True)
    check(shown.returncode == 0, f"qpdf could not show the page of {path}: {shown.stderr}")
    return "/Rotate 90" in shown.stdout


def signal_during_save(program, temp, display):
    """SIGTERM while the save's temporary file is being written: the save ends, then the program,
    and the file is whole. A save can end before the signal finds it under way; it is tried until
    one is caught."""
    work = os.path.join(temp, "work")
    os.makedirs(work)
    path = os.path.join(work, "big.pdf")
    big_document(path)
    with open(path, "rb") as f:
        old = hashlib.sha256(f.read()).hexdigest()
    caught = False
    with running_program(program, temp, display, args=[path]) as (app, driver):
        poll("the document's tab", lambda: active_document(driver.state(), "big.pdf"))
        for attempt in range(1, 11):
            driver.ok("ui.command", {"id": "page.rotate"})
            poll("the unsaved change", lambda: unsaved(driver))
            driver.ok("ui.command", {"id": "file.save"})
            deadline = time.monotonic() + answer_bound(30)
            while time.monotonic() < deadline and not caught:
                if temporaries(work):
                    app.send_signal(signal.SIGTERM)
                    caught = True
                elif not unsaved(driver):
                    break  # saved before the signal found it under way
                time.sleep(0.001)
            if caught:
                break
        check(caught, "no save was found under way in ten tries")
        print(f"SIGTERM sent while save {attempt} wrote its temporary file")
        code = ended(app, answer_bound(60))
        check(code is not None, "the program did not end after SIGTERM during a save")
        check(code == 0, f"SIGTERM during a save ended the program with {code}")
    check(not temporaries(work), f"temporary files left: {temporaries(work)}")
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(checked.returncode == 0, f"qpdf --check after the signal: {checked.stdout[-400:]}")
    with open(path, "rb") as f:
        now = hashlib.sha256(f.read()).hexdigest()
    # The save was under way with nothing else unsaved: it finished, and then the program ended.
    check(now != old and page_rotation(path), "the save under way was not finished")


def signal_with_unsaved_change(program, temp, display):
    """The system asking the program to end is a close: an unsaved change is asked about, and
    nothing ends until it is answered."""
    work = os.path.join(temp, "unsaved")
    os.makedirs(work)
    path = os.path.join(work, "one-page.pdf")
    shutil.copyfile(ONE_PAGE, path)
    with running_program(program, temp, display, args=[path]) as (app, driver):
        poll("the document's tab", lambda: active_document(driver.state(), "one-page.pdf"))
        driver.ok("ui.command", {"id": "page.rotate"})
        poll("the unsaved change", lambda: unsaved(driver))
        app.send_signal(signal.SIGINT)
        poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        check(app.poll() is None, "the program ended with a change unsaved")
        check(answer_unsaved_prompts(driver, app, "Don't Save") == 0, "the program's status")
    check(not page_rotation(path), "the file changed without a save")


def run(program, temp, display):
    signal_during_save(program, temp, display)
    signal_with_unsaved_change(program, temp, display)
    window_manager_closes(program, temp, display)


def main():
    return run_on_xvfb("asked_to_end", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
