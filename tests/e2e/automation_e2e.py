#!/usr/bin/env python3
"""Drives the real program through its automation socket under a private X server.

Run by CTest from the repository root: automation_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb
or mutool is not installed. Every wait polls with a time limit; nothing counts frames.
"""

import base64
import contextlib
import glob
import json
import math
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CORPUS = os.path.join("..", "shared", "corpus")
TEXT_PAGE = os.path.join(CORPUS, "fonts", "type1-embedded-latex.pdf")
ENCRYPTED = os.path.join(CORPUS, "encrypted", "R4-RC4.pdf")  # empty passwords
PROTECTED = os.path.join(CORPUS, "encrypted", "R3-user-view-owner-master.pdf")  # opens with "view"
# Its one password opens it with the owner's rights, so its security may be removed.
PICKED = os.path.join(CORPUS, "encrypted", "R4-RC4-user-asdfzxcv.pdf")
SKIPPED = 77
# A sanitizer build runs the program several times slower and keeps shadow memory beside every
# allocation: its time bounds stretch by SLOWDOWN, and resident sizes say nothing of the program.
SANITIZED = os.environ.get("FOLIONIX_SANITIZED") == "1"
SLOWDOWN = 4.0 if SANITIZED else 1.0
WAIT = 30.0 * SLOWDOWN


def time_bound(seconds):
    """A bound on how long the program takes, for the build under test."""
    return seconds * SLOWDOWN


def answer_bound(seconds):
    """A bound on how long the window takes to answer: the goal holds on a machine with
    processors to spare; where more work runs than there are processors, every answer waits its
    turn in proportion."""
    load = os.getloadavg()[0] / (os.cpu_count() or 1)
    return time_bound(seconds) * max(1.0, load)


def resident_bound(mib):
    """A bound on the program's resident size; none where the sanitizers' memory counts in it."""
    return math.inf if SANITIZED else mib


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, limit=WAIT):
    """Calls probe until it returns something true; fails after `limit` seconds."""
    deadline = time.monotonic() + limit
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def settle(driver, seconds=0.3, frames=3):
    """Lets what settles over a few frames (a pop-up's measured size and place, the interface's
    motion) settle: at least `seconds`, then at least `frames` frames drawn after them. Each
    request is taken up in a frame of its own, so the frames follow the window however slowly a
    loaded machine draws, where a sleep alone may end before the next frame."""
    time.sleep(seconds)
    for _ in range(frames):
        driver.state()


class Driver:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(WAIT)
        # The socket's file appears when the program binds it, a moment before it listens: on a
        # busy machine a connection in between is refused, so it is tried again.
        deadline = time.monotonic() + WAIT
        while True:
            try:
                self.sock.connect(path)
                break
            except (ConnectionRefusedError, FileNotFoundError):
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.file = self.sock.makefile("rwb")
        self.next_id = 0

    def call(self, method, params=None):
        """Returns ("result", value) or ("error", text)."""
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        self.file.write((json.dumps(request) + "\n").encode())
        self.file.flush()
        line = self.file.readline()
        check(line, f"no reply to {method}")
        reply = json.loads(line)
        check(reply.get("id") == self.next_id, f"reply for another request: {reply}")
        if "error" in reply:
            return "error", reply["error"]
        return "result", reply["result"]

    def ok(self, method, params=None):
        kind, value = self.call(method, params)
        check(kind == "result", f"{method} {params} failed: {value}")
        return value

    def state(self):
        return self.ok("ui.state")


def active(driver):
    """The state of the active tab, once the window is not waiting for a script or a save."""
    def settled():
        state = driver.state()
        return state if "busy" not in state else None
    return poll("the window to end a script or a save", settled)["active"]


def comments(driver):
    """Every comment of the shown document in page order; none without a shown document."""
    return driver.ok("ui.comments") or []


def wait_for(driver, what, probe):
    """Polls until the active tab has a canvas and `probe` holds for its state; gives the state."""
    def probed():
        state = active(driver)
        return state if state and state.get("canvas") and probe(state) else None
    return poll(what, probed)


def paragraph_committed(state):
    """Whether the active tab's paragraph was committed: closed, its edit queued and handed on."""
    canvas = state["canvas"]
    return (canvas["last_edit"] == "Edit text" and not canvas["pending_edit"]
            and not canvas["open_paragraph"])


def wait_for_commit(driver, what="the edited paragraph"):
    """Waits until the open paragraph was committed, its edit is in the document and the page is
    drawn with it. A retyping is made on a worker, its card shown meanwhile: a save asked for
    before it is in waits for it, and the document is not changed (nor dirty) until then; the
    window draws the paragraph as typed until the page's new image comes."""
    wait_for(driver, what, paragraph_committed)
    poll(f"{what} in the document", lambda: driver.state()["progress"] is None)
    wait_for(driver, f"the page drawn with {what}", lambda a: not a["canvas"]["paragraph_landing"])


def field_values(path):
    """Each form field's value in a saved file, as pdftk reads it: name to value."""
    dump = subprocess.run(["pdftk", path, "dump_data_fields_utf8"], check=True,
                          capture_output=True, text=True).stdout
    values = {}
    for record in dump.split("---"):
        lines = dict(line.split(": ", 1) for line in record.strip().splitlines() if ": " in line)
        if "FieldName" in lines:
            values[lines["FieldName"]] = lines.get("FieldValue", "")
    return values


def notice(driver):
    """The notice the window shows, or "" without one."""
    return driver.state().get("notice") or ""


def shown_document(driver):
    """The entry of `documents` in ui.state for the active tab; None without one."""
    shown = [d for d in driver.state()["documents"] if d["active"]]
    return shown[0] if shown else None


def qpdf_values(path):
    """Each form field's value in a saved file, as qpdf reads it: full name to value."""
    done = subprocess.run(["qpdf", "--json=2", "--json-key=acroform", path], capture_output=True)
    check(done.returncode in (0, 3), f"qpdf could not read {path}: {done.stderr}")
    fields = json.loads(done.stdout)["acroform"]["fields"]
    return {field["fullname"]: field["value"] for field in fields}


def click_until_open_paragraph(driver, at, what):
    """Clicks `at` until the active tab has an open paragraph. On a machine under full load a
    click on a paragraph has been seen to open nothing now and then; a user clicks again, and so
    does a run, so that what follows is still checked."""
    def clicked_open():
        driver.ok("ui.click", {"x": at[0], "y": at[1]})
        try:
            return poll(what, lambda: (active(driver) or {}).get("canvas", {}).get("open_paragraph"),
                        limit=5)
        except Failure:
            return None
    return poll(what, clicked_open, limit=3 * WAIT)


def labelled(driver, text, role=None):
    """The widgets whose label is exactly `text` (the search also matches parts of labels)."""
    params = {"query": text}
    if role:
        params["role"] = role
    found = driver.ok("ui.inspect", params)["widgets"]
    return [w for w in found if w.get("label") == text]


def labelled_beside(driver, anchor, text):
    """The widgets labelled `text` in the innermost container around the first widget whose label
    starts with `anchor`: a dialog's, a bar's or a panel's own "Close" among several."""
    tree = driver.ok("ui.inspect", {"limit": 5000})["widgets"]
    start = next((i for i, w in enumerate(tree) if (w.get("label") or "").startswith(anchor)), None)
    if start is None:
        return []
    depth = tree[start]["depth"]
    while depth > 0:
        # The container at `depth - 1` holds the nodes after it that are deeper than it.
        top = max((i for i in range(start) if tree[i]["depth"] < depth), default=-1)
        end = next((i for i in range(top + 1, len(tree)) if tree[i]["depth"] <= tree[top]["depth"]),
                   len(tree)) if top >= 0 else len(tree)
        found = [w for w in tree[top + 1:end] if w.get("label") == text]
        if found:
            return found
        depth = tree[top]["depth"] if top >= 0 else 0
    return []


SIDE_PANEL_TITLES = {"Comments", "Bookmarks", "Pages", "Fields", "Layers", "Attachments",
                     "Signatures", "Accessibility Checker", "Tags", "Search", "Compare"}


def closes_outside_side_panel(driver):
    """The "Close" buttons of dialogs, bars and headers: every one but the side panel header's,
    which stands in a row beside the panel's title."""
    tree = driver.ok("ui.inspect", {"limit": 5000})["widgets"]
    parents, stack = [], []
    for i, w in enumerate(tree):
        while stack and tree[stack[-1]]["depth"] >= w["depth"]:
            stack.pop()
        parents.append(stack[-1] if stack else None)
        stack.append(i)
    siblings = {}
    for i, parent in enumerate(parents):
        siblings.setdefault(parent, []).append(tree[i].get("label"))
    return [w for i, w in enumerate(tree) if w.get("label") == "Close" and w.get("enabled", True)
            and not SIDE_PANEL_TITLES.intersection(siblings[parents[i]])]


def click_close(driver):
    """Clicks the one "Close" that is not the side panel's."""
    found = poll("a Close button", lambda: closes_outside_side_panel(driver) or None)
    check(len(found) == 1, f"{len(found)} Close buttons outside the side panel")
    driver.ok("ui.click", {"id": found[0]["id"]})


def click_widget(driver, widget):
    r = widget["rect"]
    driver.ok("ui.click", {"x": (r[0] + r[2]) / 2, "y": (r[1] + r[3]) / 2})


def typed_page(driver, name, number):
    """Types a number into the page range row's field `name` as a user would."""
    field = poll(f"the {name} field", lambda: labelled(driver, name, "Slider"))[0]
    click_widget(driver, field)
    driver.ok("ui.type", {"text": str(number)})
    driver.ok("ui.key", {"key": "Enter"})
    poll(f"{name} {number}", lambda: [w.get("value") for w in labelled(driver, name, "Slider")]
         == [str(number)])


def choose_tool(driver, command, quick_name):
    """The tool by its command; the quick-tool option where the command isn't wired."""
    kind = driver.call("ui.command", {"id": command})[0] if command else "error"
    if kind == "error" or driver.state().get("quick_tool") != quick_name:
        driver.ok("ui.set", {"key": "quick", "value": quick_name})
    poll(f"the {quick_name} tool", lambda: driver.state().get("quick_tool") == quick_name)


def open_for_added_text(driver, path, across):
    """Opens the document, waits for its settled first page and takes Add text in Edit mode;
    answers where a click at a fraction of the page's height lands, `across` of its width in."""
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the pages on screen", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    choose_tool(driver, "edit.text", "add-text")
    driver.ok("ui.set", {"key": "tool", "value": "edit"})

    def at(fraction):
        return {"x": page[0] + (page[2] - page[0]) * across,
                "y": page[1] + (page[3] - page[1]) * fraction}
    return at


def answer_unsaved_prompts(driver, app, label="Don't save"):
    """Quitting asks about each unsaved document in turn: answers every prompt with `label`
    until the program ends. Returns its exit code."""
    deadline = time.monotonic() + WAIT
    while app.poll() is None and time.monotonic() < deadline:
        try:
            if driver.state()["close_prompt"]:
                driver.call("ui.click", {"label": label})
        except (OSError, ValueError, Failure):
            pass  # the program closed its end while answering
        time.sleep(0.05)
    try:
        return app.wait(timeout=1)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after answering every unsaved-changes prompt")


def decode_png_rgba(data):
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and colour == 6, "expected 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    check(fields[0] == b"P6", "mutool did not write a P6 picture")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    check(number.strip(), "Xvfb did not report its display")
    return server, ":" + number.strip().decode()


# The width, from the page view's left edge, of the tool strip floating over it.
TOOL_STRIP_ROOM = 60


def compare_page(driver, temp, page, document=TEXT_PAGE):
    """The page on screen against mutool's drawing of it at the scale of the view's picture.

    The view draws its picture stretched over the page's rectangle with linear filtering; the
    reference is sampled the same way, so what remains are differences of our own.
    """
    rect, scale = page["rect"], page["render_scale"]
    view = driver.state()["active"]["viewport"]
    # The upper part of the page, where the text is, a little inside its drawn border and the
    # page view, right of the tool strip that floats over the view's left edge.
    x0, y0 = max(rect[0], view[0] + TOOL_STRIP_ROOM) + 3, max(rect[1], view[1]) + 3
    x1 = min(rect[2], view[2]) - 3
    y1 = min(rect[1] + (rect[3] - rect[1]) * 0.4, view[3]) - 3
    shot = driver.ok("ui.screenshot", {"region": [x0, y0, x1, y1]})
    width, height, rows = decode_png_rgba(base64.b64decode(shot["png_base64"]))
    check((width, height) == (shot["width"], shot["height"]), "PNG size differs from the reply")

    reference = os.path.join(temp, "page.ppm")
    subprocess.run(["mutool", "draw", "-q", "-r", f"{72 * scale:.6f}", "-c", "rgb", "-o", reference,
                    document, str(page["page"])], check=True, stderr=subprocess.DEVNULL)
    ref_width, ref_height, ref_rows = read_ppm(reference)
    sx = ref_width / (rect[2] - rect[0])
    sy = ref_height / (rect[3] - rect[1])

    def sample(fx, fy, c):
        fx, fy = min(max(fx, 0.0), ref_width - 1.0), min(max(fy, 0.0), ref_height - 1.0)
        ix, iy = min(int(fx), ref_width - 2), min(int(fy), ref_height - 2)
        tx, ty = fx - ix, fy - iy
        top = ref_rows[iy][3 * ix + c] * (1 - tx) + ref_rows[iy][3 * ix + 3 + c] * tx
        low = ref_rows[iy + 1][3 * ix + c] * (1 - tx) + ref_rows[iy + 1][3 * ix + 3 + c] * tx
        return top * (1 - ty) + low * ty

    left, top = round(x0), round(y0)
    total, count, ink, ink_total = 0, 0, 0, 0
    for y in range(height):
        fy = (top + y + 0.5 - rect[1]) * sy - 0.5
        for x in range(width):
            fx = (left + x + 0.5 - rect[0]) * sx - 0.5
            expected = [sample(fx, fy, c) for c in range(3)]
            diff = max(abs(rows[y][4 * x + c] - expected[c]) for c in range(3))
            total += diff
            count += 1
            # Mostly white pages agree almost everywhere; the drawn marks must agree too.
            if min(expected) < 160:
                ink += 1
                ink_total += diff
    check(count > 10000 and ink > 200, f"too little of the page was compared ({count}, {ink})")
    mean, ink_mean = total / count, ink_total / ink
    print(f"page compared over {count} pixels: mean difference {mean:.2f}; "
          f"{ink} marked pixels, mean difference {ink_mean:.2f}")
    check(mean < 3 and ink_mean < 16, "the page on screen differs from mutool's drawing")


def build_folder(program):
    """The build folder holding the program: where the test leaves its screenshots."""
    folder = os.path.dirname(os.path.abspath(program))
    while not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        parent = os.path.dirname(folder)
        if parent == folder:
            return os.path.dirname(os.path.abspath(program))
        folder = parent
    return folder


def check_theme(driver, program, command, name, panel_rgb):
    """Runs a theme command, then reads the stored mode and a pixel of the inspector panel."""
    driver.ok("ui.command", {"id": command})
    poll(f"the {name} theme", lambda: driver.state()["theme_preference"] == name)
    # The desktop gives no answer, so following it means the light theme.
    check(driver.state()["theme"] == ("Dark" if name == "Dark" else "Light"),
          f"{command}: theme in effect")
    shot = driver.ok("ui.screenshot")
    png = base64.b64decode(shot["png_base64"])
    width, height, rows = decode_png_rgba(png)
    # Inside the inspector, the right quarter of the window, below its few lines of text.
    x, y = width - 12, height // 2
    pixel = tuple(rows[y][4 * x:4 * x + 3])
    if name == "Dark":
        with open(os.path.join(build_folder(program), "e2e_theme_dark.png"), "wb") as f:
            f.write(png)
    check(pixel == panel_rgb, f"{command}: inspector pixel {pixel}, expected {panel_rgb}")


def page_to_screen(rect, x, y, size=(612.0, 792.0)):
    """A PDF point (y up) of an unrotated page of `size` points on the screen, the page being
    drawn in the screen rectangle `rect` (x0, y0, x1, y1)."""
    width, height = size
    return [rect[0] + x / width * (rect[2] - rect[0]),
            rect[1] + (height - y) / height * (rect[3] - rect[1])]


def traced_image_box(path):
    """The first page's image placement as mutool traces it: x0, y0, x1, y1 (device space, y
    down), or None without an image."""
    out = subprocess.run(["mutool", "trace", path, "1"], check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        if "<fill_image" in line:
            matrix = line.split('transform="')[1].split('"')[0].split()
            a, b, c, d, e, f = (float(v) for v in matrix)
            return e, f, e + a, f + d
    return None


def open_wide_for_text_editing(driver, document):
    """Opens `document` in reading mode, as wide as the window lets the page be (to tell faces
    apart in screenshots), with the Edit text tool chosen; the first page's screen rectangle."""
    driver.ok("ui.open", {"path": document})
    wait_for(driver, "the first page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "view.read_mode"})
    poll("the page in reading mode", lambda: settled_page(driver))
    driver.ok("ui.command", {"id": "view.fit_width_scrolling"})
    choose_tool(driver, "edit.edit_text", "edit-text")
    poll("the zoomed page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def first_word_box(path, word):
    """pdftotext's box (xMin, yMin, xMax, yMax; y down) of the first page's first `word`, or
    None."""
    out = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", path, "-"], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("<word ") and line.endswith(f">{word}</word>"):
            attrs = dict(part.split("=", 1) for part in line[6:line.index(">")].split())
            return [float(attrs[k].strip('"')) for k in ("xMin", "yMin", "xMax", "yMax")]
    return None


def font_names(path):
    """The names pdffonts lists for the file, sorted."""
    out = subprocess.run(["pdffonts", path], check=True, capture_output=True, text=True).stdout
    return sorted(line.split()[0] for line in out.splitlines()[2:] if line.strip())


def save_screenshot(driver, program, name, region=None):
    """The window, or its screen `region` (x0, y0, x1, y1), as the build folder's `name`; the
    PNG's bytes."""
    # A text that needs an installed fallback face shows its letters once the face is read.
    poll("the interface's fallback faces", lambda: driver.state().get("interface_fallbacks")
         not in ("reading", "read"))
    shot = driver.ok("ui.screenshot", {"region": list(region)} if region else None)
    png = base64.b64decode(shot["png_base64"])
    with open(os.path.join(build_folder(program), name), "wb") as f:
        f.write(png)
    return png


def check_panel_moves(driver, program):
    """Moves the tools panel to the right of the document view, then resets the layout."""
    start = driver.state()
    check(start["tools_side"] == "left", f"tools side at start: {start['tools_side']}")
    check(driver.call("ui.dock", {"operation": "close", "panel": "canvas"}) ==
          ("error", "this panel does not allow the requested docking operation"),
          "closing the document view")
    moved = driver.ok("ui.dock", {"operation": "move", "panel": "tools", "target": "canvas",
                                  "zone": "right"})
    state = driver.state()
    check(state["docking"] == moved["docking"] != start["docking"],
          f"ui.state after the move: {state['docking']}")
    check(state["tools_side"] == "right", f"tools side after the move: {state['tools_side']}")
    save_screenshot(driver, program, "e2e_dock_moved.png")
    reset = driver.ok("ui.dock.reset")
    state = driver.state()
    check(reset["docking"] == state["docking"] == start["docking"],
          f"ui.state after the reset: {state['docking']}")
    check(state["tools_side"] == "left", f"tools side after the reset: {state['tools_side']}")
    save_screenshot(driver, program, "e2e_dock_reset.png")


def undo_step(driver):
    """The step that Undo would undo in the current tab, as Menu › Edit names it ("Undo {step}");
    None when the Edit menu offers nothing to undo. The menus are closed again."""
    driver.ok("ui.click", {"label": "Menu"})
    edit = poll("the Edit entry", lambda: next(
        (w for w in driver.ok("ui.inspect", {"role": "menu"})["widgets"]
         if w.get("label") == "Edit"), None))
    rect = edit["rect"]
    driver.ok("ui.click", {"x": (rect[0] + rect[2]) / 2, "y": (rect[1] + rect[3]) / 2})
    rows = poll("the Edit rows", lambda: [
        w for w in driver.ok("ui.inspect", {"role": "menuitem"})["widgets"]
        if (w.get("label") or "").startswith("Undo")])
    driver.ok("ui.click", {"x": 2, "y": 2})
    poll("the menus closed", lambda: not driver.ok("ui.inspect", {"role": "menuitem"})["widgets"])
    label = rows[0]["label"]
    return label[len("Undo "):] if label.startswith("Undo ") else None


def active_document(state, name):
    docs = [d for d in state["documents"] if d["active"] and d["name"] == name]
    return docs[0] if docs else None


def first_page_ready(driver):
    """The first page on screen once the view holds a picture and the page did not fail.

    The picture's scale is the view's: its zoom in screen points, 96 per inch.
    """
    active = driver.state()["active"]
    if not active or not active["pages_on_screen"] or not active["raster_memory"]["page_count"]:
        return None
    page = dict(active["pages_on_screen"][0])
    if any(e["page"] == page["page"] for e in active["page_errors"]):
        return None
    page["render_scale"] = active["zoom_percent"] / 100 * 4 / 3
    return page


def enter_password(driver, password):
    """Types the password into the open-password prompt and confirms it."""
    poll("the password prompt", lambda: driver.state()["password_prompt"])
    field = poll("the password field", lambda: password_field(driver))
    check("value" not in field, "a password field must not report its text")
    driver.ok("ui.focus", {"id": field["id"]})
    check(driver.ok("ui.type", {"text": password}) == {"typed": True}, "ui.type")
    check(driver.ok("ui.key", {"key": "Enter"}) == {"key": "Enter"}, "ui.key")


def password_field(driver):
    """The text field inside the password prompt (widgets come in tree order)."""
    widgets = driver.ok("ui.inspect")["widgets"]
    for i, widget in enumerate(widgets):
        if widget["role"] == "Dialog" and widget.get("label") == "password":
            for inner in widgets[i + 1:]:
                if inner["depth"] <= widget["depth"]:
                    break
                if inner["role"] == "TextInput":
                    return inner
    return None


def settled_page(driver):
    page = first_page_ready(driver)
    if page is None or driver.state()["active"]["raster_memory"]["pending_requests"] != 0:
        return None
    time.sleep(0.2)
    return page if first_page_ready(driver) == page else None


def work_copy(temp, source, name):
    """A copy of a read-only source file in the test's own folder, for the program to save over."""
    work = os.path.join(temp, "work")
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, name)
    shutil.copyfile(source, path)
    return path


def open_settled(driver, path):
    """Opens the file and waits until its first page is drawn; returns that page's rectangle."""
    driver.ok("ui.open", {"path": path})
    wait_for(driver, "the page", lambda a: a["pages_on_screen"])
    poll("the settled page", lambda: settled_page(driver))
    return active(driver)["pages_on_screen"][0]["rect"]


def open_paragraph_at_full_size(driver, path, at, size, what):
    """Opens the file at 100 %, chooses Edit text & images and clicks at `at` (page points, y up)
    until the paragraph there is open; returns the first page's rectangle on screen."""
    page = open_settled(driver, path)
    driver.ok("ui.set", {"key": "zoom", "value": "100%"})
    wait_for(driver, "100%", lambda a: a["zoom_percent"] == 100)
    choose_tool(driver, "edit.edit_text", "edit-text")
    poll("the zoomed page", lambda: settled_page(driver))
    page = active(driver)["pages_on_screen"][0]["rect"]
    click_until_open_paragraph(driver, page_to_screen(page, at[0], size[1] - at[1], size), what)
    return page


def write_pdf(path, objects):
    """Writes the numbered objects (1 the catalogue) as a PDF with its cross-reference table."""
    out = bytearray(b"%PDF-1.7\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def program_environment(temp, display, **extra):
    """The program's environment: private folders under `temp`, the private X server, software
    OpenGL, no system fonts, a desktop theme that gives no answer (so following it means the
    light theme) and the tests' probes on; sanitizer builds take their settings from the caller. Returns the environment
    and the automation socket's path."""
    runtime = os.path.join(temp, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.path.join(temp, "home"),
        "XDG_CONFIG_HOME": os.path.join(temp, "config"),
        "XDG_DATA_HOME": os.path.join(temp, "data"),
        "XDG_STATE_HOME": os.path.join(temp, "state"),
        "XDG_CACHE_HOME": os.path.join(temp, "cache"),
        "XDG_RUNTIME_DIR": runtime,
        "DISPLAY": display,
        "LANG": "C.UTF-8",
        "LIBGL_ALWAYS_SOFTWARE": "1",
        "FOLIONIX_SYSTEM_FONTS": "0",
        "FOLIONIX_PLATFORM_THEME": "none",
        # The window's facts the tests read beside the automation state (see test_probes.hpp).
        "FOLIONIX_TEST_PROBES": "1",
        **extra,
    }
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env, os.path.join(runtime, "automation", "control.sock")


@contextlib.contextmanager
def running_program(program, temp, display, args=(), **extra):
    """Starts the program with its automation socket and yields (process, driver); `args` follow
    the socket option and `extra` joins the environment. Its output goes to program.log in `temp`,
    where run_on_xvfb reads it when a check fails. A program still running at the end is killed."""
    env, control = program_environment(temp, display, **extra)
    log = open(os.path.join(temp, "program.log"), "w")
    app = subprocess.Popen([program, "--control", control, *args], env=env, stdout=log, stderr=log)
    try:
        poll("the automation socket", lambda: os.path.exists(control) or app.poll() is not None)
        check(app.poll() is None, "the program ended before opening its socket")
        yield app, Driver(control)
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        log.close()


def run(program, temp, display):
    app = None
    try:
        picker = os.path.join(temp, "picker.txt")
        with open(picker, "w") as f:
            f.write(os.path.abspath(PICKED) + "\n")
        env, control = program_environment(temp, display, FOLIONIX_PICKER="script:" + picker)
        runtime = env["XDG_RUNTIME_DIR"]
        log = open(os.path.join(temp, "program.log"), "w")
        app = subprocess.Popen([program, "--control", control], env=env, stdout=log, stderr=log)
        poll("the automation socket", lambda: os.path.exists(control) or app.poll() is not None)
        check(app.poll() is None, "the program ended before opening its socket")
        driver = Driver(control)

        state = driver.state()
        check(state["documents"] == [] and state["window"]["width"] > 0, f"start state: {state}")

        opened = driver.ok("ui.open", {"path": os.path.abspath(TEXT_PAGE)})
        check("accepted" in opened or "open" in opened, f"ui.open: {opened}")
        poll("the document's tab", lambda: active_document(driver.state(), "type1-embedded-latex.pdf"))
        # The view may still swap a first picture for a sharper one: wait until it holds still.
        poll("the first page", lambda: first_page_ready(driver))
        # At 100 % a page point is 4/3 of a screen pixel: mutool draws the same at 96 dpi.
        driver.ok("ui.set", {"key": "zoom", "value": "100%"})
        poll("the zoom of 100 %", lambda: driver.state()["active"]["zoom_percent"] == 100)
        page = poll("the page's final picture", lambda: settled_page(driver))
        compare_page(driver, temp, page)

        commands = driver.ok("ui.commands")["commands"]
        ids = [c["id"] for c in commands]
        check("file.open" in ids and ids[-1] == "ui.dock" and len(ids) == 200,
              "ui.commands misses entries")

        menu = driver.ok("ui.inspect", {"query": "menu", "role": "button"})
        check(menu["count"] >= 1, f"no Menu button: {menu}")
        clicked = driver.ok("ui.click", {"label": "Menu"})
        check(clicked["label"] == "Menu", f"ui.click: {clicked}")
        poll("the main menu", lambda: driver.ok("ui.inspect", {"query": "File", "role": "Menu"})["count"] >= 1)
        driver.ok("ui.click", {"x": 700, "y": 500})
        poll("the main menu to close",
             lambda: driver.ok("ui.inspect", {"query": "File", "role": "Menu"})["count"] == 0)

        check(driver.ok("ui.set", {"key": "theme", "value": "dark"}) ==
              {"set": "theme", "value": "dark"}, "ui.set theme dark")
        poll("the dark theme", lambda: driver.state()["theme_preference"] == "Dark"
             and driver.state()["theme"] == "Dark")
        check(driver.call("ui.set", {"key": "theme", "value": "purple"}) ==
              ("error", "theme must be light, dark, or system"), "ui.set with a bad value")

        check(driver.ok("ui.resize", {"width": 1200, "height": 800}) ==
              {"requested": [1200.0, 800.0]}, "ui.resize")
        poll("the new window size", lambda: driver.state()["window"]["width"] == 1200)

        # The theme commands switch the palette the panels are painted with.
        check_theme(driver, program, "view.theme.system", "System", (0xff, 0xff, 0xff))
        check_theme(driver, program, "view.theme.dark", "Dark", (0x26, 0x26, 0x2a))

        # Panel requests change the layout that ui.state reports; the reset brings it back.
        check_panel_moves(driver, program)

        # A protected document asks for its password: focus the field, type, press Enter.
        driver.ok("ui.open", {"path": os.path.abspath(PROTECTED)})
        enter_password(driver, "view")
        poll("the unlocked document",
             lambda: active_document(driver.state(), "R3-user-view-owner-master.pdf"))

        # Another launch's open request reaches this window through the single-instance socket.
        sockets = glob.glob(os.path.join(runtime, "Quib", "*.sock"))
        check(len(sockets) == 1, f"single-instance socket: {sockets}")
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as launch:
            launch.settimeout(WAIT)
            launch.connect(sockets[0])
            launch.sendall((json.dumps({"open": [os.path.abspath(ENCRYPTED)]}) + "\n").encode())
            check(launch.recv(16) == b"ok\n", "the listener did not accept the open request")
        poll("the launched document", lambda: active_document(driver.state(), "R4-RC4.pdf"))

        # File > Open through the scripted picker, then the picked file's password.
        check(driver.ok("ui.command", {"id": "file.open"}) == {"ran": "file.open"}, "file.open")
        enter_password(driver, "asdfzxcv")
        picked = os.path.basename(PICKED)
        poll("the picked document", lambda: active_document(driver.state(), picked))

        # An unsaved change through the command layer: removing the document's security. Quitting
        # then asks first, and leaving without saving ends the program.
        check(driver.ok("ui.command", {"id": "protect.remove"}) == {"ran": "protect.remove"},
              "protect.remove")
        poll("the unsaved change", lambda: active_document(driver.state(), picked)["dirty"])
        check(driver.state()["notice"] == "Security will be removed when you save",
              f"notice after removing the security: {driver.state()['notice']}")
        check(driver.ok("ui.quit") == {"quitting": False, "needs_confirmation": True},
              "ui.quit with an unsaved change")
        poll("the save prompt", lambda: driver.state()["close_prompt"])
        code = answer_unsaved_prompts(driver, app, "Don't Save")
        check(code == 0, f"the program ended with {code}")
        app = None
    finally:
        if app is not None:
            app.kill()
            app.wait()


def missing_requirement(tools, needs_corpus):
    """What a run lacks: a program that is not installed, or the shared corpus; None when
    nothing is missing."""
    for tool in tools:
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    if needs_corpus and not os.path.isdir(CORPUS):
        return f"the shared corpus is missing: {os.path.abspath(CORPUS)}"
    return None


def run_on_xvfb(name, tools, needs_corpus, body, logs=("program.log",)):
    """The main of a window run: checks what it needs (exit 77 when something is missing), starts
    a private X server and calls body(program, temp, display); 0 when it passed, 1 with the end
    of each of the program's logs in `temp` when a check failed."""
    if len(sys.argv) != 2:
        print(f"usage: {name}_e2e.py PROGRAM", file=sys.stderr)
        return 2
    missing = missing_requirement(tools, needs_corpus)
    if missing:
        print(f"{missing}: skipped")
        return SKIPPED
    program = os.path.abspath(sys.argv[1])
    temp = tempfile.mkdtemp(prefix=f"folionix-{name}-e2e-")
    server, display = start_xvfb()
    try:
        body(program, temp, display)
        print(f"{name.replace('_', ' ')} run passed")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        for log in logs:
            path = os.path.join(temp, log)
            if os.path.exists(path):
                with open(path) as f:
                    print(f"{log}:\n" + f.read()[-4000:])
        return 1
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait()
        shutil.rmtree(temp, ignore_errors=True)


def main():
    return run_on_xvfb("automation", ("Xvfb", "mutool"), True, run)


if __name__ == "__main__":
    sys.exit(main())
