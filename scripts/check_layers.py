#!/usr/bin/env python3
"""Fails when a module includes a header of a module at its own layer or above.

Modules are the folders of src/ (src/tolvo/<name> for the shared interface pieces); a header
"<module>/..." belongs to the folder it names. The layers below are the allowed direction of
dependency that docs/conventions.md draws: a module may include only modules on lower layers.

Inside the interface, a part's rules under src/ui/<part>/ never include the window
(src/ui/window/), which draws them.
"""
import pathlib
import re
import sys

LAYERS = [
    ["base"],
    ["log", "geom", "filters", "crypt", "codec", "tolvo"],
    ["platform", "cos", "i18n", "signature_image"],
    ["content", "pages", "fonts"],
    ["annot"],
    ["forms"],
    ["organize", "render", "edit", "sign", "js"],
    ["engine"],
    ["engine_mupdf", "jobs", "settings"],
    ["ui_services"],
    ["ui"],
    ["app"],
]
RANK = {module: rank for rank, modules in enumerate(LAYERS) for module in modules}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/', re.MULTILINE)
UI_WINDOW_INCLUDE = re.compile(r'^\s*#\s*include\s+"ui/window/', re.MULTILINE)


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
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


if __name__ == "__main__":
    sys.exit(main())
