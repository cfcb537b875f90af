#!/usr/bin/env python3
"""Huge values handed to fields by a document's opening script, in the window under a private X
server.

Run by CTest from the repository root: script_values_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or qpdf is missing. Three forms, made here: twenty text fields that the opening script sets
to a 50 MB text each (its memory bound stops it on the way), a hundred fields all set to one
50 MB text, and twenty fields of a 5 MB text each. While each opens, a second connection asks for the window's state every 0.1 s and
the program's resident size is read as often: the slowest answer stays within half a second
(scaled by the machine's load; it was close to a minute), the resident size within the run's
budget and the window's own memory two seconds after the run (a little more while it runs), and
after the run the stop is told on the status line, the values the run set before it stopped are
the fields' values (read back by qpdf from a saved copy), and the window still
answers. Screenshots are saved in the build folder as e2e_script_values_*.png.
"""

import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (Driver, check, poll, qpdf_values, resident_bound, run_on_xvfb,  # noqa: E402
                            answer_bound,
                            running_program, save_screenshot, shown_document)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

VALUE_BYTES = 50 * 1000 * 1000
SMALLER_BYTES = 5 * 1000 * 1000
OUT_OF_MEMORY = "A script of this form ran out of memory and was stopped."
# The window's goal is an answer within half a second (SLOWEST_ANSWER, which the form data
# import's test holds): the change is applied, drawn and listed on the edit worker, and the
# frame's field list keeps only the start of a long value. The goal is for a machine with
# processors to spare; on one with more work than processors every answer waits its turn in
# proportion (`answer_bound`).
SLOWEST_ANSWER = 0.5  # seconds
# The script's bound is 256 MiB, and the values a run hands to fields are charged to it at the
# three copies they cost once it is over (the document's, the bytes the renderer reads, the
# renderer's parse of them), so the run is stopped after the first 50 MB value. The window alone
# with either form open holds 160-162 MiB. Two seconds after the run the program holds at most
# that and the budget (it held 658 and 811 MiB when each value was charged once); while the run
# goes, the engine's strings and the value on its way out of the engine join them (the peaks
# measured 408-442 MiB; 683-858 MiB before).
WINDOW_MIB = 162
BUDGET_MIB = 256
AFTER_MIB = WINDOW_MIB + BUDGET_MIB
PEAK_MIB = AFTER_MIB + 50  # and one 50 MB value on its way out of the engine


# Each field its own text (so that the run's bound meets them one after another); then one
# text for every field.
EACH_ITS_OWN = ("for (var i = 0; i < {n}; i++) "
                "this.getField('f' + i).value = String.fromCharCode(97 + i % 26).repeat({size});")
ONE_FOR_ALL = ("var v = 'q'.repeat({size}); "
               "for (var i = 0; i < {n}; i++) this.getField('f' + i).value = v;")


def write_form(path, fields, script):
    """One page of `fields` small text fields and an opening script."""
    objs = {
        2: "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        5: "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        6: f"<< /Type /Action /S /JavaScript /JS ({script}) >>",
    }
    kids = []
    for i in range(fields):
        n = 10 + i
        kids.append(f"{n} 0 R")
        x, y = 40 + (i % 5) * 110, 740 - (i // 5) * 30
        objs[n] = (f"<< /Type /Annot /Subtype /Widget /FT /Tx /T (f{i}) /Rect [{x} {y} {x + 100} "
                   f"{y + 20}] /P 3 0 R /F 4 /DA (/Helv 10 Tf 0 g) >>")
    objs[1] = (f"<< /Type /Catalog /Pages 2 0 R /OpenAction 6 0 R /AcroForm << /Fields "
               f"[{' '.join(kids)}] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >> >>")
    objs[3] = (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
               f"<< /Helv 5 0 R >> >> /Annots [{' '.join(kids)}] >>")
    write_pdf(path, objs)


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Watch:
    """Asks for the state and reads the resident size every 0.1 s on a thread of its own: the
    slowest answer, the resident size's peak and last reading, the notices and the busy jobs
    (the cards the window waited behind) it saw."""

    def __init__(self, control, pid):
        self.driver = Driver(control)
        # A frozen window is measured, not given up on.
        self.driver.sock.settimeout(300)
        self.pid = pid
        self.slowest = 0.0
        self.peak = 0.0
        self.last = 0.0
        self.notices = set()
        self.jobs = set()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while not self.done.is_set():
            asked = time.monotonic()
            state = self.driver.state()
            self.slowest = max(self.slowest, time.monotonic() - asked)
            self.notices.add(state.get("notice") or "")
            self.jobs.add((state.get("busy") or {}).get("job"))
            self.last = resident_mib(self.pid)
            self.peak = max(self.peak, self.last)
            time.sleep(0.1)

    def stop(self):
        self.done.set()
        self.thread.join(60)


def settled(driver, name):
    """The tab of `name` once nothing runs or is applied any more."""
    state = driver.state()
    if "busy" in state:
        return None
    shown = shown_document(driver)
    return shown if shown and shown.get("name") == name and shown.get("dirty") else None


def open_and_watch(driver, app, control, path, limit):
    watch = Watch(control, app.pid)
    began = time.monotonic()
    try:
        driver.ok("ui.open", {"path": path})
        poll("the script's values", lambda: settled(driver, os.path.basename(path)), limit=limit)
        # Memory given back after the run counts too: it must not climb once it is over.
        time.sleep(2)
    finally:
        watch.stop()
    return watch, time.monotonic() - began


def saved_values(driver, temp, name):
    target = os.path.join(temp, name)
    driver.ok("ui.command", {"id": "file.save_as"})
    poll(f"the saved {name}", lambda: (shown_document(driver) or {}).get("name") == name,
         limit=120)
    check(subprocess.run(["qpdf", "--check", target], capture_output=True).returncode == 0,
          f"qpdf --check {name}")
    return qpdf_values(target)


def body(program, temp, display):
    own = os.path.join(temp, "twenty.pdf")
    write_form(own, 20, EACH_ITS_OWN.format(n=20, size=VALUE_BYTES))
    shared = os.path.join(temp, "hundred.pdf")
    write_form(shared, 100, ONE_FOR_ALL.format(n=100, size=VALUE_BYTES))
    smaller = os.path.join(temp, "twenty smaller.pdf")
    write_form(smaller, 20, EACH_ITS_OWN.format(n=20, size=SMALLER_BYTES))
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(os.path.join(temp, "twenty saved.pdf") + "\n")
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.sock.settimeout(300)
        watch, took = open_and_watch(driver, app, control, own, 120)
        slowest, peak = watch.slowest, watch.peak
        print(f"twenty own values: {took:.1f} s, slowest answer {slowest:.2f} s, "
              f"peak resident {peak:.0f} MiB, {watch.last:.0f} MiB 2 s after")
        check(OUT_OF_MEMORY in watch.notices, f"notices: {watch.notices}")
        save_screenshot(driver, program, "e2e_script_values_twenty.png")
        bound = answer_bound(SLOWEST_ANSWER)
        check(slowest <= bound,
              f"the window went {slowest:.2f} s without an answer (bound {bound:.2f} s at this load)")
        check(peak <= resident_bound(PEAK_MIB), f"resident size reached {peak:.0f} MiB")
        check(watch.last <= resident_bound(AFTER_MIB),
              f"resident size {watch.last:.0f} MiB two seconds after the run")
        values = saved_values(driver, temp, "twenty saved.pdf")
        kept = [i for i in range(20) if values.get(f"f{i}", "u:") not in ("u:", "", None)]
        print(f"fields kept: {len(kept)}")
        # The fields the run set before its bound stopped it keep their values, in order.
        check(kept and kept == list(range(len(kept))), f"fields kept: {kept}")
        for i in kept:
            value = values[f"f{i}"]
            check(value.startswith("u:") and len(value) == 2 + VALUE_BYTES and
                  value[2:12] == chr(97 + i) * 10, f"f{i} holds {value[:12]!r}… of {len(value)}")

        # The first form, saved, is closed: the second is measured on its own.
        driver.ok("ui.command", {"id": "file.close"})
        poll("the first form closed", lambda: not driver.state()["documents"])
        watch, took = open_and_watch(driver, app, control, shared, 120)
        slowest, peak = watch.slowest, watch.peak
        print(f"a hundred fields of one value: {took:.1f} s, slowest answer {slowest:.2f} s, "
              f"peak resident {peak:.0f} MiB, {watch.last:.0f} MiB 2 s after")
        save_screenshot(driver, program, "e2e_script_values_hundred.png")
        check(OUT_OF_MEMORY in watch.notices, f"notices: {watch.notices}")
        bound = answer_bound(SLOWEST_ANSWER)
        check(slowest <= bound,
              f"the window went {slowest:.2f} s without an answer (bound {bound:.2f} s at this load)")
        check(peak <= resident_bound(PEAK_MIB), f"resident size reached {peak:.0f} MiB")
        check(watch.last <= resident_bound(AFTER_MIB),
              f"resident size {watch.last:.0f} MiB two seconds after the run")

        # Twenty values of 5 MB: about sixteen fit the bound, each drawn by the part its box
        # shows. Drawn whole up to 64 KiB a box, their text read back from the page held
        # 650-670 MiB at the peak and 490 MiB after. While the run goes the engine's strings
        # join them as in the forms above: 402-411 MiB on a machine with processors to spare,
        # 445 MiB where thirty other processes kept every core busy.
        driver.ok("ui.command", {"id": "file.close"})
        poll("the question whether to save the second form", lambda: driver.state()["close_prompt"])
        driver.ok("ui.click", {"label": "Don't Save"})
        poll("the second form closed", lambda: not driver.state()["documents"])
        watch, took = open_and_watch(driver, app, control, smaller, 120)
        print(f"twenty values of 5 MB: {took:.1f} s, slowest answer {watch.slowest:.2f} s, "
              f"peak resident {watch.peak:.0f} MiB, {watch.last:.0f} MiB 2 s after")
        check(watch.peak <= resident_bound(PEAK_MIB), f"resident size reached {watch.peak:.0f} MiB")
        check(watch.last <= resident_bound(AFTER_MIB),
              f"resident size {watch.last:.0f} MiB two seconds after the run")
        driver.ok("ui.state")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("script_values", ("Xvfb", "qpdf"), False, body))
