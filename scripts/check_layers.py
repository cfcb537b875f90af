#!/usr/bin/env python3
"""Fails when a module includes a header of a module at its own layer or above.

Modules are the folders of src/ (src/tolvo/<name> for the shared interface pieces); a header
"<module>/..." belongs to the folder it names. The layers below are the allowed direction of
dependency that docs/conventions.md draws: a module may include only modules on lower layers.

Inside the interface, a part's rules under src/ui/<part>/ never include the window
(src/ui/window/), which draws them, and the window's subfolders never include each other in a
circle (docs/conventions.md gives their order). With --window-circles only the circles are
listed.
"""
import pathlib
import re
import sys

LAYERS = [
    ["base"],
    ["log", "geom", "filters", "crypt", "codec", "xml", "spelling", "tolvo"],
    ["platform", "cos", "i18n", "signature_image"],
    ["content", "pages", "fonts"],
    ["annot"],
    ["forms"],
    ["xfa", "ocr"],
    ["organize", "render", "edit", "sign", "js", "print", "create", "compare", "a11y"],
    ["redact", "optimize", "preflight"],
    ["engine"],
    ["engine_mupdf", "jobs", "settings"],
    ["ui_services"],
    ["ui"],
    ["app"],
]
RANK = {module: rank for rank, modules in enumerate(LAYERS) for module in modules}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/', re.MULTILINE)
UI_WINDOW_INCLUDE = re.compile(r'^\s*#\s*include\s+"ui/window/', re.MULTILINE)
WINDOW_INCLUDE = re.compile(r'^\s*#\s*include\s+"ui/window/([a-z_0-9]+)/', re.MULTILINE)


def main() -> int:
    args = [arg for arg in sys.argv[1:] if arg != "--window-circles"]
    src = pathlib.Path(args[0] if args else "src")
    if "--window-circles" in sys.argv[1:]:
        circles = window_circles(src)
        for circle in circles:
            print(circle)
        return 1 if circles else 0
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h") or not path.is_file():
            continue
        module = path.relative_to(src).parts[0]
        if module not in RANK:
            problems.append(f"{path}: module '{module}' has no layer in scripts/check_layers.py")
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if included == module:
                continue
            if included not in RANK:
                problems.append(f"{path}: includes '{included}/', which is not a module")
            elif RANK[included] >= RANK[module]:
                problems.append(f"{path}: '{module}' may not include '{included}/' "
                                f"(same layer or above)")
    problems += interface_problems(src)
    problems += window_circles(src)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def interface_problems(src: pathlib.Path) -> list[str]:
    """A part's rules stay below the window that draws them."""
    problems = []
    ui = src / "ui"
    for path in sorted(ui.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h") or not path.is_file():
            continue
        part = path.relative_to(ui).parts[0]
        if part == "window":
            continue
        if UI_WINDOW_INCLUDE.search(path.read_text(encoding="utf-8", errors="replace")):
            problems.append(f"{path}: the interface part '{part}' may not include "
                            f"'ui/window/' (the window draws the parts, not the other way)")
    return problems


def window_circles(src: pathlib.Path) -> list[str]:
    """The window's subfolders include each other without a circle. Its root (state, frame loop,
    drawing pass) is above every subfolder and does not count; a subfolder is its first-level
    folder, so dialogs/pages counts as dialogs."""
    window = src / "ui" / "window"
    edges: dict[str, dict[str, pathlib.Path]] = {}
    for path in sorted(window.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h") or not path.is_file():
            continue
        parts = path.relative_to(window).parts
        if len(parts) < 2:
            continue
        for included in WINDOW_INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if included != parts[0] and (window / included).is_dir():
                edges.setdefault(parts[0], {}).setdefault(included, path)
    problems = []
    for cycle in subfolder_cycles(edges):
        steps = " -> ".join(cycle + [cycle[0]])
        where = ", ".join(str(edges[a][b]) for a, b in zip(cycle, cycle[1:] + [cycle[0]]))
        problems.append(f"ui/window subfolders include each other in a circle: {steps} ({where})")
    return problems


def subfolder_cycles(edges: dict[str, dict[str, pathlib.Path]]) -> list[list[str]]:
    """One circle for each edge back to a folder still open in a depth-first search."""
    cycles, state, stack = [], {}, []

    def visit(node: str) -> None:
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                cycles.append(stack[stack.index(nxt):])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return cycles


if __name__ == "__main__":
    sys.exit(main())
