#!/usr/bin/env python3
"""The libraries loaded on first use stay unloaded through the program's start and first page.

Run by CTest from the repository root: start_libraries_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the corpus is missing. The program opens a one-page file named on its command line; once
the page is on screen and settled, the files mapped into the process (/proc/PID/maps) must hold
none of the libraries that signing, printing, recognition, OpenSSL's work, some picture kinds and
form scripts load when they are first asked for.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (CORPUS, check, poll, run_on_xvfb,  # noqa: E402
                            running_program, save_screenshot, settled_page)

ONE_PAGE = os.path.abspath(os.path.join(CORPUS, "structure", "minimal.pdf"))

# Each library and what loads it.
LOADED_ON_FIRST_USE = [
    ("libnss3.so", "the certificate database"),
    ("libnssutil3.so", "the certificate database"),
    ("libnspr4.so", "the certificate database"),
    ("libcups.so.2", "the printers' list"),
    ("libtesseract.so.5", "text recognition"),
    ("libcrypto.so.3", "decryption, digests and signatures"),
    ("libtiff.so.6", "TIFF pictures and fax-coded images"),
    ("libexif.so.12", "a photo's orientation"),
    ("libgif.so.7", "GIF pictures"),
    ("libharfbuzz-subset.so.0", "a font subset written"),
    ("libmozjs-102.so.0", "the first JavaScript run"),
]
# Loaded at every start: shows that the maps were read, and where the system's libraries are.
ALWAYS_LOADED = "libfreetype.so.6"


def mapped_files(pid):
    """The paths of the files mapped into the process."""
    with open(f"/proc/{pid}/maps") as maps:
        return {line.split()[5] for line in maps if len(line.split()) >= 6}


def body(program, temp, display):
    with running_program(program, temp, display, args=(ONE_PAGE,)) as (app, driver):
        poll("page 1 on screen and settled", lambda: settled_page(driver))
        mapped = mapped_files(app.pid)
        # A library is mapped by its file's own name (libfreetype.so.6.18.3), which its
        # name for the loader leads to.
        always = [path for path in mapped if os.path.basename(path).startswith(ALWAYS_LOADED)]
        check(always, f"{ALWAYS_LOADED} is not among the mapped files")
        folder = os.path.dirname(always[0])
        loaded = []
        for library, why in LOADED_ON_FIRST_USE:
            # The system's libraries share one folder: a name that is not there is a wrong
            # name, which would pass unnoticed.
            path = os.path.join(folder, library)
            check(os.path.exists(path), f"no {library} in {folder}")
            if os.path.realpath(path) in mapped:
                loaded.append(f"{library} ({why})")
        check(not loaded, "loaded before first use: " + ", ".join(loaded))
        save_screenshot(driver, program, "e2e_start_libraries.png")


if __name__ == "__main__":
    sys.exit(run_on_xvfb("start_libraries", ("Xvfb",), True, body))
