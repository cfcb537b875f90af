"""Finds the interface's helpers that translate one of their parameters.

A helper that hands a parameter, unchanged, to i18n::tr (or to another such helper) is looked up
at run time with whatever its callers pass; the extractor lists those callers' literals from its
table of helpers, and this reading of the code keeps the table from falling behind. The reading
is lexical: comments and the insides of literals are blanked, function bodies are the braces after
a parameter list, and a call names this file's own helper unless a header beside the file
declares the name.
"""
import re

KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof",
            "static_assert", "requires", "noexcept", "operator"}
HEAD_TAIL = re.compile(r"(?:\s*(?:const|noexcept|override|final|mutable|constexpr|"
                       r"->\s*[\w:<>,\s*&]+?))+$")
NAMED_CALL = re.compile(r"(?<!\w)(\w+)\s*\(")


def mask(text):
    """The text with comments blanked and the insides of literals blanked, positions kept."""
    out = list(text)
    at, n = 0, len(text)
    while at < n:
        c = text[at]
        if text.startswith("//", at):
            end = text.find("\n", at)
            end = n if end < 0 else end
        elif text.startswith("/*", at):
            end = text.find("*/", at) + 2
        elif c == '"' or (c == "'" and not (at and text[at - 1].isalnum())):
            raw = re.match(r'R"([^(\s]*)\(', text[at - 1:]) if at and text[at - 1] == "R" else None
            if raw:
                end = text.index(")" + raw.group(1) + '"', at) + len(raw.group(1)) + 2
            else:
                end = at + 1
                while end < n and text[end] not in (c, "\n"):
                    end += 2 if text[end] == "\\" else 1
                end += 1
            out[at + 1:end - 1] = " " * (end - at - 2)
            at = end
            continue
        else:
            at += 1
            continue
        out[at:end] = " " * (end - at)
        at = end
    return "".join(out)


def closing(masked, at):
    """Position of the bracket that closes the one at `at`."""
    depth = 0
    for i in range(at, len(masked)):
        if masked[i] in "([{":
            depth += 1
        elif masked[i] in ")]}":
            depth -= 1
            if depth == 0:
                return i
    return len(masked)


def pieces(masked, open_at, close_at):
    """(start, end) of each comma-separated piece between two brackets."""
    spans, depth, start = [], 0, open_at + 1
    for at in range(open_at + 1, close_at):
        if masked[at] in "([{":
            depth += 1
        elif masked[at] in ")]}":
            depth -= 1
        elif masked[at] == "," and depth == 0:
            spans.append((start, at))
            start = at + 1
    if masked[start:close_at].strip():
        spans.append((start, close_at))
    return spans


def bodies(masked):
    """(start, end, name or None for a lambda, parameter names) of each function body."""
    out = []
    for m in re.finditer(r"\{", masked):
        # A function's head is a few lines at most: looking further back only costs time.
        offset = max(0, m.start() - 600)
        head = masked[offset:m.start()].rstrip()
        head = head[:-200] + HEAD_TAIL.sub("", head[-200:]).rstrip()
        if not head.endswith(")"):
            continue
        depth, at = 0, len(head) - 1
        while at >= 0:
            depth += {")": 1, "(": -1}.get(head[at], 0)
            if depth == 0:
                break
            at -= 1
        before = head[:at].rstrip()
        name = re.search(r"(\w+)$", before)
        if before.endswith("]"):
            name = None
        elif name and name.group(1) not in KEYWORDS:
            name = name.group(1)
        else:
            continue
        # Only a text can be looked up: a parameter of another type that shares a name with a
        # helper's text parameter (an overload's) is no text.
        params = []
        for s, e in pieces(masked, offset + at, offset + len(head) - 1):
            declared = masked[s:e].split("=")[0].strip()
            word = re.search(r"(\w+)\s*(?:\[\s*\])?$", declared)
            text = word and re.search(r"\b(?:string|string_view|char)\b", declared)
            params.append(word.group(1) if text else "")
        out.append((m.start(), closing(masked, m.start()), name, params))
    return out


class Unit:
    """One source file as the wrapper search reads it."""

    def __init__(self, path, text):
        self.path, self.text, self.masked = path, text, mask(text)
        self.bodies = bodies(self.masked)
        self.defined = {b[2] for b in self.bodies if b[2]}
        self.folder = path.rpartition("/")[0]

    def key(self, qualified, name, public):
        """Which function a call names: this file's own helper unless a header beside the file
        declares it (the same name elsewhere is another function)."""
        if not qualified and name in self.defined and name not in public.get(self.folder, ()):
            return (self.path, name)
        return (None, name)

    def calls(self):
        for m in NAMED_CALL.finditer(self.masked):
            open_at = m.end() - 1
            # A qualified or member call never names this file's own free helper.
            qualified = self.masked[max(0, m.start() - 2):m.start()].endswith(("::", ".", "->"))
            yield (m.start(), qualified, m.group(1),
                   pieces(self.masked, open_at, closing(self.masked, open_at)))

    def parameter_of(self, at, word):
        """(function name, index) of the innermost function around `at` with that parameter."""
        around = sorted((b for b in self.bodies if b[0] < at < b[1]), key=lambda b: -b[0])
        for _, _, name, params in around:
            if word in params:
                return (name, params.index(word)) if name else None
        return None


def translating_functions(units, read_literal):
    """{(file or None, name): {index: context}} of every function in the units that hands one
    of its parameters, unchanged, to the lookup or to another such function; a file names the
    file's own helper, None one declared in a header. `read_literal(text, at)` reads a tr_ctx
    context."""
    public = {}
    for unit in units:
        if unit.path.endswith(".hpp"):
            public.setdefault(unit.folder, set()).update(re.findall(r"(\w+)\s*\(", unit.masked))
    found = {(None, "tr"): {0: ""}, (None, "tr_ctx"): {1: None}, (None, "tr_upper"): {0: ""}}
    while True:
        grown = False
        for unit in units:
            for at, qualified, name, args in unit.calls():
                key = unit.key(qualified, name, public)
                for index, context in list(found.get(key, {}).items()):
                    if index >= len(args):
                        continue
                    word = unit.masked[args[index][0]:args[index][1]].strip()
                    if not re.fullmatch(r"\w+", word):
                        continue
                    owner = unit.parameter_of(at, word)
                    if owner is None or owner[0] == name:
                        continue
                    if context is None:  # tr_ctx: the context must be written out
                        try:
                            context, _ = read_literal(unit.text, args[0][0])
                        except (ValueError, IndexError, AttributeError):
                            continue
                    wrapper = unit.key(False, owner[0], public)
                    if found.setdefault(wrapper, {}).get(owner[1]) != context:
                        found[wrapper][owner[1]] = context
                        grown = True
        if not grown:
            return found, public
