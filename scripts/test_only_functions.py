#!/usr/bin/env python3
"""Lists the functions declared in src headers that nothing in src calls: the name appears in no
other src file, and in the header and its own source file (foo.hpp / foo.cpp) only where it is
declared or defined. These are the functions only tests call, or nothing.

A member defined as `T Class::name(` at the start of a line counts as defined there, not used.

Run from the repository root: scripts/test_only_functions.py [--count] [PREFIX...]. A name is
taken as used when it appears as a word in any other src file, so overloads and common names
count as used: the list errs on the side of missing a function rather than naming a used one.
PREFIX limits the report to headers under those folders (src/ui, src/edit/...).
"""

import os
import re
import sys

DECLARATION = re.compile(
    r"^\s*(?:(?:static|inline|constexpr|virtual|explicit|friend|\[\[nodiscard\]\])\s+)*"
    r"(?:[A-Za-z_][\w:<>,*&\s]*?)[\s*&>]+(~?[A-Za-z_]\w*)\s*\(")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "static_assert",
            "operator", "alignof", "noexcept", "requires", "catch", "case", "using", "typedef",
            "define", "assert", "throw", "new", "delete", "template", "co_return"}
WORD = re.compile(r"[A-Za-z_]\w*")


def source_files(root="src"):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".hpp", ".cpp", ".h", ".inc", ".ipp")):
                yield os.path.join(folder, name)


def declared_names(text):
    names = set()
    depth_comment = False
    for line in text.splitlines():
        stripped = line.strip()
        if depth_comment:
            if "*/" in stripped:
                depth_comment = False
            continue
        if stripped.startswith("/*"):
            depth_comment = "*/" not in stripped
            continue
        if stripped.startswith(("//", "#", "return ", "}", "case ")) or "=" in stripped.split("(")[0]:
            continue
        match = DECLARATION.match(line)
        if not match:
            continue
        name = match.group(1)
        if name in KEYWORDS or name.isupper() or name.startswith("~"):
            continue
        names.add(name)
    return names


def qualified_definition(name):
    """A member's definition outside its class, at the start of a line: `T Class::name(`."""
    return re.compile(r"^(?:[A-Za-z_][\w:<>,*&\s]*?[\s*&>]+)?(?:[A-Za-z_]\w*(?:<[^>]*>)?::)+"
                      + re.escape(name) + r"\s*\(")


def declares(line, name):
    """Whether the line reads as the name's declaration or definition, not an expression that
    calls it (`a, name(`, `x && name(`)."""
    match = DECLARATION.match(line)
    if not match or match.group(1) != name:
        return False
    first = line.split(None, 1)[0] if line.strip() else ""
    before = line[:match.start(1)]
    while True:  # template arguments of the return type may hold commas
        plain = re.sub(r"<[^<>]*>", "", before)
        if plain == before:
            break
        before = plain
    return (first not in KEYWORDS | {"else", "co_await"}
            and not any(mark in before for mark in (",", "(", "&&", "||", "!")))


def calls_in(name, texts):
    """Whether the name is used in these files beyond the lines that declare or define it."""
    pattern = re.compile(r"\b" + re.escape(name) + r"\b")
    definition = qualified_definition(name)
    for text in texts:
        for line in text.splitlines():
            hits = len(pattern.findall(line))
            if not hits:
                continue
            if declares(line, name) or definition.match(line):
                hits -= 1
            if hits > 0 and not line.strip().startswith("//"):
                return True
    return False


def main(argv):
    count_only = "--count" in argv
    prefixes = [a.rstrip("/") + "/" for a in argv if not a.startswith("--")]
    files = sorted(source_files())
    words = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            words[path] = f.read()
    index = {}
    for path, text in words.items():
        for word in set(WORD.findall(text)):
            index.setdefault(word, set()).add(path)
    found = []
    for path in files:
        if not path.endswith(".hpp") or (prefixes and not path.startswith(tuple(prefixes))):
            continue
        stem = path[:-len(".hpp")]
        own = {path, stem + ".cpp"}
        for name in sorted(declared_names(words[path])):
            # A member may be defined in another source file than its header's namesake: that
            # definition is not a use.
            others = sorted(index.get(name, set()) - own)
            if others and calls_in(name, [words[p] for p in others]):
                continue
            if calls_in(name, [words.get(p, "") for p in own]):
                continue
            found.append((path, name))
    if count_only:
        print(len(found))
        return 0
    for path, name in found:
        print(f"{path}\t{name}")
    print(f"{len(found)} functions", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
