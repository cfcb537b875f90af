#!/usr/bin/env python3
"""File actions driven through the automation socket under a private X server.

Run by CTest from the repository root: files_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, qpdf
or the shared corpus is missing. Opens a document, opens it again (one tab), opens a second one
and comes back to the first by opening it, rewrites the first on disk (the tab reloads), changes
it and rewrites it again (the reload bar), saves it as a new file through the scripted picker and
checks that file with qpdf, then saves over a copy changed elsewhere (the overwrite question,
answered Cancel and then Save anyway); screenshots of each step are saved in the build folder.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot)

ELEVEN = os.path.join(CORPUS, "pages", "page-labels-11.pdf")
OTHER = os.path.join(CORPUS, "pages", "boxes.pdf")


def documents(driver):
    return driver.state()["documents"]


def active(driver):
    shown = [d for d in documents(driver) if d["active"]]
    return shown[0] if shown else None


def replace_file(source, target):
    """Puts a copy of `source` at `target` in one step, as an editor saving with a rename does."""
    temp = target + ".part"
    shutil.copyfile(source, temp)
    os.replace(temp, target)


def qpdf_pages(path):
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          f"qpdf --check {path}")
    out = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True)
    return int(out.stdout.strip())


def close_preferences(driver):
    """Scrolls the Preferences window to its end, where OK is, and presses it."""
    found = driver.ok("ui.inspect", {"limit": 1000})["widgets"]
    dialog = [w for w in found if w["role"] == "Dialog" and w.get("label") == "Preferences"]
    check(len(dialog) == 1, "the Preferences window is not listed")
    x0, y0, x1, y1 = dialog[0]["rect"]
    driver.ok("ui.drag", {"from": [x1 - 6, y0 + 30], "to": [x1 - 6, y1 + (y1 - y0)]})
    poll("the OK button", lambda: driver.call("ui.click", {"label": "OK"})[0] == "result")


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    first = os.path.join(work, "first.pdf")
    second = os.path.join(work, "second.pdf")
    saved = os.path.join(work, "saved copy.pdf")
    shutil.copyfile(OTHER, first)
    shutil.copyfile(ELEVEN, second)
    picker = os.path.join(temp, "picker.txt")
    with open(picker, "w") as f:
        f.write(saved + "\n")

    with running_program(program, temp, display, FOLIONIX_PICKER="script:" + picker) as (app, driver):
        driver.ok("ui.open", {"path": first})
        poll("the first tab", lambda: active(driver) and active(driver)["name"] == "first.pdf")
        first_pages = active(driver)["pages"]
        # The same file again, also under another spelling: still one tab.
        driver.ok("ui.open", {"path": first})
        driver.ok("ui.open", {"path": os.path.join(work, ".", "first.pdf")})
        poll("no open waiting", lambda: not driver.state()["pending_opens"])
        check(len(documents(driver)) == 1, f"one tab: {documents(driver)}")

        driver.ok("ui.open", {"path": second})
        poll("the second tab", lambda: active(driver) and active(driver)["name"] == "second.pdf")
        driver.ok("ui.open", {"path": first})
        poll("the first tab shown again", lambda: active(driver)["name"] == "first.pdf")
        check(len(documents(driver)) == 2, f"two tabs: {documents(driver)}")
        save_screenshot(driver, program, "e2e_files_tabs.png")

        # Another program rewrites the file: a tab without changes shows the new version.
        replace_file(ELEVEN, first)
        poll("the reloaded tab", lambda: active(driver)["pages"] == 11)
        check(not active(driver)["dirty"], "a reload leaves nothing unsaved")

        # With an unsaved change the new version is only offered.
        driver.ok("ui.command", {"id": "page.rotate"})
        poll("the unsaved change", lambda: active(driver)["dirty"])
        replace_file(OTHER, first)
        poll("the reload bar", lambda: driver.ok("ui.inspect", {"query": "Reload"})["count"] >= 1)
        check(active(driver)["pages"] == 11, "the changed tab keeps its pages")
        save_screenshot(driver, program, "e2e_files_reload_bar.png")

        # Save As through the scripted picker: a new file, and the tab follows it.
        driver.ok("ui.command", {"id": "file.save_as"})
        poll("the saved copy", lambda: active(driver)["name"] == "saved copy.pdf")
        check(driver.state()["notice"] == "Saved saved copy.pdf",
              f"notice: {driver.state()['notice']}")
        check(not active(driver)["dirty"], "saved")
        check(qpdf_pages(saved) == 11, "the copy has the eleven pages")
        check(qpdf_pages(first) == first_pages, "the file changed elsewhere is left alone")
        save_screenshot(driver, program, "e2e_files_saved.png")

        # Saving over a file another program changed asks first: Cancel writes nothing, Save
        # anyway replaces it. The watch is turned off so that the change is not already
        # offered by the reload bar (whose Save replaces the file without a question).
        driver.ok("ui.command", {"id": "app.preferences"})
        poll("the Preferences window", lambda: driver.state()["dialog"] == "Preferences")
        driver.ok("ui.click", {"label": "Reload documents when their files change on disk"})
        close_preferences(driver)
        poll("the Preferences window closed", lambda: driver.state()["dialog"] is None)
        driver.ok("ui.command", {"id": "page.rotate"})
        poll("the next change", lambda: active(driver)["dirty"])
        replace_file(OTHER, saved)
        driver.ok("ui.command", {"id": "file.save"})
        poll("the overwrite question", lambda: driver.state()["dialog"])
        save_screenshot(driver, program, "e2e_files_overwrite.png")
        driver.ok("ui.click", {"label": "Cancel"})
        poll("the question gone", lambda: not driver.state()["dialog"])
        check(qpdf_pages(saved) == first_pages, "Cancel leaves the other version")
        check(active(driver)["dirty"], "still unsaved after Cancel")
        driver.ok("ui.command", {"id": "file.save"})
        poll("the question again", lambda: driver.state()["dialog"])
        driver.ok("ui.click", {"label": "Save anyway"})
        poll("the save", lambda: not active(driver)["dirty"])
        check(qpdf_pages(saved) == 11, "Save anyway writes this version")

        quit_reply = driver.ok("ui.quit")
        check(quit_reply["quitting"], f"ui.quit: {quit_reply}")
        app.wait(timeout=30)


def main():
    return run_on_xvfb("files", ("Xvfb", "qpdf"), True, run)


if __name__ == "__main__":
    sys.exit(main())
