#!/usr/bin/env python3
"""The window while a document script runs, driven through the automation socket under a private
X server.

Run by CTest from the repository root: script_wait_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
is missing. A slow script typed into the JavaScript console runs while a second connection asks
for the window's state: it answers while the script runs and says a script runs (a window
that waited for the script could not), the window shows the running script with its Stop button, and the stop command ends the script,
whose console line says it was stopped; the console then still answers 1+1 on the same
document. A FormCalc loop run by an XFA form's button is stopped
the same way, at once rather than at its own limits. A further script, one native step the engine cannot
interrupt, runs on the first document again when the program is told to quit: the run is given up on, and the program still
ends within a few seconds with status 0 (a crash at exit once showed here: the engine was left
running when its last thread had been given up on). The screenshots are saved in the build folder as e2e_script_wait_*.png.
"""

import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (Driver, check, click_close, page_to_screen, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page, TEXT_PAGE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "forms"))
from pdf_file import write_pdf  # noqa: E402

# A few iterations, each a long native step that never looks at the interrupt: far below the
# loop limit, long enough to meet the time limit, and stopped at its next iteration.
NORMALISING = ("var s = '\\u00e9'.repeat(1e6); "
               "for (var k = 0; k < 5000; k++) s.normalize('NFD');")
# One native step of seconds that never looks at the interrupt and allocates nothing a stop could
# refuse (64 Mi characters searched for a text found nowhere): it outlasts the grace after the
# stop, so the run is given up on while it still runs.
NATIVE = "var t = 'a'.repeat(1 << 26), p = 'a'.repeat(4000) + 'b'; t.indexOf(p)"


# Each call searches its rate: the loop reaches its step limit only after seconds, beyond the
# click script's time limit.
FORMCALC_LOOP = "while (1) do Apr(35000, 269.50, 360) endwhile"
LOOP_BUTTON = (72, 560, 180, 590)


def write_formcalc_form(path):
    """A static XFA form of one button whose FormCalc click script loops."""
    template = ('<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/"><subform name="form1" '
                'layout="tb"><pageSet><pageArea name="Page1"><contentArea w="8.5in" h="11in"/>'
                '</pageArea></pageSet><field name="loop" w="1.5in" h="0.4in"><ui><button/></ui>'
                '<event activity="click"><script contentType="application/x-formcalc">'
                f'{FORMCALC_LOOP}</script></event></field></subform></template>')
    objs = {}

    def stream(n, text):
        data = text.encode("utf-8")
        objs[n] = f"<< /Length {len(data)} >>\nstream\n".encode("latin-1") + data + b"\nendstream"
    x0, y0, x1, y1 = LOOP_BUTTON
    objs[1] = ("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /DA (/Helv 12 Tf 0 g) "
               "/DR << /Font << /Helv 20 0 R >> >> /XFA [(xdp:xdp) 32 0 R (template) 30 0 R "
               "(</xdp:xdp>) 33 0 R] >> >>")
    objs[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    objs[3] = ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
               "<< /Helv 20 0 R >> >> /Annots [10 0 R] >>")
    objs[10] = (f"<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (form1[0].loop[0]) "
                f"/Rect [{x0} {y0} {x1} {y1}] /P 3 0 R /F 4 /DA (/Helv 11 Tf 0 g) "
                "/MK << /CA (Loop) /BG [0.85 0.85 0.85] >> >>")
    objs[20] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    stream(30, template)
    stream(32, '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">')
    stream(33, "</xdp:xdp>")
    write_pdf(path, objs)


def console_input(driver):
    for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]:
        if w.get("role") == "TextInput" and w.get("label") == "js-console-input":
            return w
    return None


def labels(driver):
    return [w.get("label", "") for w in driver.ok("ui.inspect", {"limit": 3000})["widgets"]]


def answered(shown, script, value):
    """True when the transcript shows the script's echo line followed by its value."""
    echo = "> " + script
    return any(a == echo and b == value for a, b in zip(shown, shown[1:]))


def start_script(driver, script):
    """Types the script into the console and clicks Run on a thread: the click's answer waits
    for the frame after the script, so it is read there."""
    field = poll("the console input", lambda: console_input(driver))
    driver.ok("ui.focus", {"id": field["id"]})
    driver.ok("ui.key", {"key": "A", "modifiers": ["ctrl"]})
    driver.ok("ui.type", {"text": script})
    poll("the typed script", lambda: (console_input(driver) or {}).get("value") == script)
    clicker = threading.Thread(target=lambda: driver.call("ui.click", {"label": "Run"}))
    clicker.start()
    return clicker


def watch_until_running(watcher, seconds):
    """Asks for the state until the script has run `seconds`; returns the slowest answer."""
    slowest = 0.0
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        asked = time.monotonic()
        state = watcher.state()
        slowest = max(slowest, time.monotonic() - asked)
        running = state.get("busy")
        if running and running["job"] == "script" and running["seconds"] >= seconds:
            return slowest
        time.sleep(0.05)
    check(False, "the state never said that the script runs")
    return slowest


def run(program, temp, display):
    control = os.path.join(temp, "runtime", "automation", "control.sock")
    with running_program(program, temp, display) as (app, driver):
        driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        poll("the document's tab", lambda: driver.state()["active"])
        driver.ok("ui.command", {"id": "tools.js_console"})
        watcher = Driver(control)

        clicker = start_script(driver, NORMALISING)
        # Seeing the script run for a while at all shows the window answers during it; how fast
        # it answers is printed, not judged, since a loaded machine slows every answer.
        slowest = watch_until_running(watcher, 1.5)
        kind, refused = watcher.call("ui.command", {"id": "file.save"})
        check(kind == "error" and "script.stop" in refused, f"a command while waiting: {refused}")
        save_screenshot(watcher, program, "e2e_script_wait_running.png")
        stopped_at = time.monotonic()
        watcher.ok("ui.command", {"id": "script.stop"})
        poll("the stopped script", lambda: "busy" not in watcher.state())
        check(time.monotonic() - stopped_at < 5, "the script did not stop at once")
        clicker.join(10)
        poll("the console's line", lambda: "Error: the script was stopped" in labels(driver))
        # The console is the user's own: stopping its script leaves it answering.
        start_script(driver, "1+1").join(10)
        poll("the console's answer after the stop", lambda: answered(labels(driver), "1+1", "2"))
        check("This form's scripts are turned off because one ran too long. Reopen the document "
              "to run them again." not in str(driver.state()),
              "the stopped console script turned the document's scripts off")
        kind, answer = watcher.call("ui.command", {"id": "script.stop"})
        check(kind == "error" and "no script runs" in str(answer), f"a stop with none running: {answer}")
        save_screenshot(driver, program, "e2e_script_wait_stopped.png")
        click_close(driver)
        poll("the console closed", lambda: driver.state()["dialog"] is None)

        # A FormCalc loop has no engine interrupt: its interpreter looks at the stop itself, so
        # it ends at once instead of at its time limit or after the stop's grace.
        form = os.path.join(temp, "formcalc-loop.pdf")
        write_formcalc_form(form)
        driver.ok("ui.open", {"path": form})
        poll("the form's tab", lambda: any(d["name"] == "formcalc-loop.pdf" and d["active"]
                                           for d in driver.state()["documents"]))
        page = poll("the form's page", lambda: settled_page(driver))["rect"]
        x0, y0, x1, y1 = LOOP_BUTTON
        at = page_to_screen(page, (x0 + x1) / 2, (y0 + y1) / 2)
        clicker = threading.Thread(target=lambda: driver.call("ui.click", {"x": at[0], "y": at[1]}))
        clicker.start()
        watch_until_running(watcher, 1.0)
        save_screenshot(watcher, program, "e2e_script_wait_formcalc.png")
        stopped_at = time.monotonic()
        watcher.ok("ui.command", {"id": "script.stop"})
        poll("the stopped FormCalc loop", lambda: "busy" not in watcher.state(), limit=10)
        formcalc_stop = time.monotonic() - stopped_at
        # Without the interpreter's own check the window would wait out the 2 s grace.
        check(formcalc_stop < 1.5, f"the FormCalc loop took {formcalc_stop:.1f} s to stop")
        clicker.join(10)
        save_screenshot(driver, program, "e2e_script_wait_formcalc_stopped.png")
        # The form's data was brought in step on opening: its tab goes without saving.
        driver.ok("ui.command", {"id": "file.close"})
        poll("the unsaved-changes prompt", lambda: driver.state()["close_prompt"])
        driver.ok("ui.click", {"label": "Don't Save"})
        poll("the form's tab closed", lambda: all(d["name"] != "formcalc-loop.pdf"
                                                  for d in driver.state()["documents"]))

        # Quitting while a script is inside one long native step: the script is given up on
        # and the program still ends at once, with status 0. The console script stopped before
        # left the first document's scripts on, so it runs there again.
        first = os.path.basename(TEXT_PAGE)
        poll("the first tab", lambda: any(d["name"] == first and d["active"]
                                          for d in driver.state()["documents"]))
        driver.ok("ui.command", {"id": "tools.js_console"})
        clicker = start_script(driver, NATIVE)
        watch_until_running(watcher, 0.5)
        asked = time.monotonic()
        watcher.ok("ui.quit")
        status = app.wait(timeout=20)
        took = time.monotonic() - asked
        check(status == 0, f"the program ended with status {status}")
        check(took < 6, f"quitting took {took:.1f} s")
        clicker.join(5)
        print(f"slowest answer while the script ran {slowest:.2f} s, FormCalc stopped in "
              f"{formcalc_stop:.2f} s, quit during a native step ended in {took:.1f} s")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("script_wait", ["Xvfb"], True, run))
