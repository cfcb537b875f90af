#!/usr/bin/env python3
"""Remove hidden information on the corpus's XFA forms keeps the page's look, driven through the
automation socket under a private X server.

Run by CTest from the repository root: remove_hidden_xfa_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb, poppler, mutool or the shared corpus is missing. Each form is saved once as opened and once
after Remove hidden information with the rows it checks; page 1 of both, drawn by pdftoppm and
mutool, differs in no more than a few pixels, and qpdf accepts the result.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (run_on_xvfb, CORPUS, check, poll, running_program,
                            save_screenshot)  # noqa: E402

FORMS = ["xfa-dynamic-designer.pdf", "xfa-static-with-acroform.pdf", "xfa-simple.pdf"]


def pixels(path, tool, temp):
    out = os.path.join(temp, "page")
    if tool == "mutool":
        subprocess.run(["mutool", "draw", "-q", "-r", "72", "-o", out + ".ppm", path, "1"],
                       capture_output=True, check=True)
    else:
        subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", path, out],
                       capture_output=True, check=True)
    data = open(out + ".ppm", "rb").read()
    magic, size, depth, body = data.split(b"\n", 3)
    return tuple(map(int, size.split())), body


def differing_share(a, b, tool, temp):
    (size_a, pa), (size_b, pb) = pixels(a, tool, temp), pixels(b, tool, temp)
    check(size_a == size_b, f"{tool}: page sizes {size_a} and {size_b}")
    differ = sum(1 for i in range(0, len(pa), 3)
                 if abs(pa[i] - pb[i]) + abs(pa[i + 1] - pb[i + 1]) + abs(pa[i + 2] - pb[i + 2]) > 60)
    return differ / (size_a[0] * size_a[1])


def run(program, temp, display):
    work = os.path.join(temp, "work")
    os.makedirs(work)
    picker = os.path.join(work, "answers")
    saved = []
    with open(picker, "w") as f:
        for name in FORMS:
            for kind in ("as-opened", "removed"):
                saved.append(os.path.join(work, f"{kind}-{name}"))
                f.write(saved[-1] + "\n")

    with running_program(program, temp, display,
                         FOLIONIX_PICKER="script:" + picker) as (app, driver):
        for n, name in enumerate(FORMS):
            source = os.path.join(work, name)
            shutil.copyfile(os.path.join(CORPUS, "forms", name), source)
            os.chmod(source, 0o644)
            driver.ok("ui.open", {"path": source})
            poll("the form", lambda: len(driver.state()["documents"]) == n + 1)
            driver.ok("ui.command", {"id": "file.save_as"})
            # The save ends when the window takes the stored file back, a moment after it exists.
            poll("the copy as opened", lambda: os.path.exists(saved[2 * n]) and
                 not driver.state().get("busy"))
            driver.ok("ui.command", {"id": "protect.remove_hidden"})
            poll("Remove hidden information", lambda: driver.state()["dialog"] == "RemoveHidden")
            if n == 0:
                save_screenshot(driver, program, "e2e_remove_hidden_xfa.png")
            driver.ok("ui.click", {"label": "Remove"})
            poll("the removal", lambda: driver.state()["dialog"] is None)
            driver.ok("ui.command", {"id": "file.save_as"})
            poll("the copy without hidden information", lambda: os.path.exists(saved[2 * n + 1]))
            poll("the save to end", lambda: not driver.state()["documents"][n]["dirty"])

    for n, name in enumerate(FORMS):
        opened, removed = saved[2 * n], saved[2 * n + 1]
        check(subprocess.run(["qpdf", "--check", removed], capture_output=True).returncode in (0, 3),
              f"qpdf rejects {removed}")
        # A push button without an appearance is drawn by each reader its own way; flattened,
        # it keeps its own border and the font and size its DA gives, as poppler draws it.
        # mutool draws such a button bevelled, so a few hundred pixels may differ there.
        for tool, most in (("pdftoppm", 0.0005), ("mutool", 0.002)):
            share = differing_share(opened, removed, tool, temp)
            check(share < most, f"{name}: {share:.4%} of page 1 changed in {tool}")


def main():
    return run_on_xvfb("remove_hidden_xfa", ("Xvfb", "qpdf", "pdftoppm", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
