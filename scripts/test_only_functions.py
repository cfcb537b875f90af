#!/usr/bin/env python3
"""Lists the functions declared in src headers that nothing in src calls: the name appears in no
other src file, and in the header and its own source file (foo.hpp / foo.cpp) only where it is
declared or defined. These are the functions only tests call, or nothing.

Before anything is counted, comments, string and character literals and #include lines are
blanked out, so a name that is only written about, printed or part of a file name is not a use.
A member defined as `T Class::name(` at the start of a line counts as defined there, not used.

Overloads and namesakes: each declaration is told apart by how many arguments it takes
(defaults and `...` widen the range), and a call counts only for the declarations its argument
count fits, so an overload nothing calls is found, and so is a function whose only namesake
calls pass another number of arguments. Only a call-shaped mention is a use: a call
(`name(`, `obj.name(`), a function template's instance handed on (`native<fn>`), and, for a
name that no variable, field or parameter in src bears, an address (`&name`), a qualified name
(`ns::name`, a `using`) or a bare mention (`{"abs", abs_page}`); those count for all overloads.
A name some variable bears counts only where it is called: `&Element::id` is a data member's
address, `std::thread::id` a type, `&limit` a variable's address, and none of them hides an
uncalled function of that name. A local object built from an enumerator (`Error e(Kind::X);`)
is no declaration. A class's constructors are not listed. An overload is reported as
`name (N arguments)`.

What it still can't tell:
- functions of the same name in different classes or namespaces that take as many arguments:
  a call of any of them counts for all, so a common name (`size`, `apply`) is rarely listed;
- overloads that take as many arguments as each other and differ only in their types;
- a call through a macro whose body is not the call itself, or through a name built at run time;
- a function passed on by its bare name, address or qualified name (`std::sort(v, by_name)`,
  `&Class::name`) where a variable bears the name too is not seen as used, so it is listed
  though it is called: such a listing is checked by reading the code.

Run from the repository root: scripts/test_only_functions.py [--count] [PREFIX...]. PREFIX
limits the report to headers under those folders (src/ui, src/edit/...).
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
INCLUDE = re.compile(r"^[ \t]*#[ \t]*include\b.*$", re.MULTILINE)
ANY_COUNT = (0, float("inf"))


def source_files(root="src"):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".hpp", ".cpp", ".h", ".inc", ".ipp")):
                yield os.path.join(folder, name)


def blank(text):
    return re.sub(r"[^\n]", " ", text)


def strip_code(text):
    """The text with comments and string and character literals blanked (line breaks kept, so
    lines stay where they were) and #include lines emptied."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        two = text[i:i + 2]
        if two == "//":
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif two == "/*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(blank(text[i:end]))
            i = end
        elif two == 'R"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + blank(text[i + 2:end]))
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum()
                                             and i + 1 < n and text[i + 1].isalnum())):
            # (a quote between two digits is a digit separator: 1'000)
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * max(j - i - 2, 0) + (c if j - i >= 2 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return INCLUDE.sub("", "".join(out))


def bracketed(text, start):
    """The arguments between the `(` at `start` and its match, split at top-level commas; None
    when the parenthesis is not closed."""
    depth, angle, parts, begin = 0, 0, [], start + 1
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                parts.append(text[begin:i])
                return [p.strip() for p in parts]
        elif depth == 1 and c == "<" and i > 0 and re.match(r"[\w:]", text[i - 1]):
            angle += 1  # a template's arguments (`std::pair<int, int>`), not `a < b`
        elif depth == 1 and c == ">" and angle:
            angle -= 1
        elif depth == 1 and angle == 0 and c == ",":
            parts.append(text[begin:i])
            begin = i + 1
    return None


def parameter_range(parameters):
    """(fewest, most) arguments a declaration's parameter list takes."""
    if parameters in ([""], ["void"]):
        return (0, 0)
    if parameters[-1].endswith("..."):
        return (len(parameters) - 1, float("inf"))
    required = sum(1 for p in parameters if "=" not in p)
    return (required, len(parameters))


def argument_count(text, after_name):
    """How many arguments the call right after the name passes (template arguments skipped);
    None when the name is not called there."""
    n = len(text)
    i = after_name
    while i < n and text[i] in " \t\n":
        i += 1
    if i < n and text[i] == "<":  # name<T>(...)
        depth = 0
        for j in range(i, n):
            if text[j] in ";{}":
                return None
            depth += {"<": 1, ">": -1}.get(text[j], 0)
            if depth == 0:
                i = j + 1
                break
        while i < n and text[i] in " \t\n":
            i += 1
    if i >= n or text[i] != "(":
        return None
    arguments = bracketed(text, i)
    if arguments is None:
        return None
    return 0 if arguments == [""] else len(arguments)


def declarations(text):
    """Each function name the text declares, with the argument range of each declaration."""
    names = {}
    offset = 0
    for line in text.splitlines(keepends=True):
        stripped = line.strip()
        start = offset
        offset += len(line)
        if stripped.startswith(("#", "return ", "}", "case ")) or "=" in stripped.split("(")[0]:
            continue
        match = DECLARATION.match(line)
        if not match:
            continue
        name = match.group(1)
        if name in KEYWORDS or name.isupper() or name.startswith("~"):
            continue
        parameters = bracketed(text, start + match.end() - 1)
        if parameters and any(is_expression(p) for p in parameters):
            continue  # an object built in a body: `std::lock_guard lock(mutex_);`
        names.setdefault(name, []).append(parameter_range(parameters) if parameters else ANY_COUNT)
    return names


BUILTIN_TYPES = {"int", "bool", "char", "double", "float", "void", "long", "short", "unsigned",
                 "signed", "auto", "size_t", "wchar_t", "char8_t", "char16_t", "char32_t"}


# Every enumerator declared in src, filled before declarations are read: `Error e(Kind::Missing);`
# builds an object from one, where `void f(Kind::Missing)` would declare nothing sensible.
ENUMERATORS = set()
ENUM_BODY = re.compile(r"\benum\b[^{;()]*\{([^}]*)\}")


def enumerators(text):
    return {m.group(0) for body in ENUM_BODY.findall(text) for piece in body.split(",")
            for m in [WORD.search(piece)] if m}


def is_expression(parameter):
    """Whether a parenthesised item reads as a value passed rather than a parameter declared:
    a call or cast inside it, `this`, a literal, an enumerator (`Kind::Missing`), or one
    lower-case name that is no type (`mutex_`); a parameter names a type (`int`, `Foo`,
    `const T& x`)."""
    parameter = parameter.split("=", 1)[0].strip()  # a default argument is no sign either way
    if not parameter or parameter == "...":
        return False
    while True:  # a template's arguments may hold parentheses: `std::function<void()> f`
        plain = re.sub(r"<[^<>]*>", "", parameter)
        if plain == parameter:
            break
        parameter = plain
    parameter = parameter.replace("...", " ")  # a pack: `Args&&... args`
    parameter = re.sub(r"\(\s*[*&]\s*\w*\s*\)\s*\(.*\)", " f", parameter)  # `void (*hook)()`
    if ("(" in parameter or "." in parameter or "->" in parameter
            or "this" in WORD.findall(parameter) or parameter[0] in "0123456789\"'-!"):
        return True
    qualified = re.fullmatch(r"(?:\w+::)+(\w+)", parameter)
    if qualified and qualified.group(1) in ENUMERATORS:
        return True
    return bool(re.fullmatch(r"[a-z_]\w*", parameter)) and parameter not in BUILTIN_TYPES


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


def uses_in(name, texts, name_is_a_variable=False):
    """The name's uses in these texts beyond its declarations and definitions: the argument
    count of each call, ANY_COUNT for a use that is no call."""
    pattern = re.compile(r"\b" + re.escape(name) + r"\b")
    definition = qualified_definition(name)
    uses = []
    for text in texts:
        declaring_line = -1
        for match in pattern.finditer(text):
            line_start = text.rfind("\n", 0, match.start()) + 1
            line_end = text.find("\n", match.start())
            line = text[line_start:line_end if line_end >= 0 else len(text)]
            # The first mention on a declaring line is the declaration itself.
            if line_start != declaring_line and (declares(line, name) or definition.match(line)):
                declaring_line = line_start
                continue
            count = argument_count(text, match.end())
            if count is not None:
                uses.append(count)
            elif named_as_function(text, match.start(), name_is_a_variable):
                uses.append(ANY_COUNT)
    return uses


def named_as_function(text, start, name_is_a_variable):
    """Whether a mention that is no call names the function itself: a function template's
    instance handed on (`native<fn>`), or, when no variable, field or parameter anywhere bears
    the name, its address (`&name`), a qualified name (`ns::name`, `using ns::name`) or the bare
    name handed on (`{"abs", abs_page}`). A mention after `.` or `->` is a member's. A name that
    some variable bears counts only where it is called: its address or qualified name may be
    the member's (`&Element::id`), a type's (`std::thread::id`) or a variable's (`&limit`)."""
    end = start + len(WORD.match(text, start).group(0))
    after = text[end:end + 2].lstrip()[:1] if end < len(text) else ""
    if after in (".", "[") or text[end:end + 2] == "->":
        return False  # an object's member or element: the name is a variable's
    if text[end:end + 1] == "<" and text[end:end + 2] != "<<":
        return True  # `native<fn>`: no variable takes template arguments
    if name_is_a_variable:
        return False
    i = start
    while i > 0 and text[i - 1] in " \t\n":
        i -= 1
    if text[i - 2:i] == "::":
        return True
    if text[i - 1:i] == "." or text[i - 2:i] == "->":
        return False
    if text[i - 1:i] == "&" and text[i - 2:i] != "&&":
        # `f(&name)` takes the address; `Type& name` declares a reference.
        j = i - 1
        while j > 0 and text[j - 1] in " \t\n":
            j -= 1
        return not (text[j - 1:j].isalnum() or text[j - 1:j] in ("_", ">", ")", "]"))
    return True


# A name declared as a variable, field or parameter: a type (or `*`, `&`) before it and `=`, `;`,
# `,`, `)`, `[`, `{` or a range-for's `:` after it.
VARIABLE = re.compile(r"(?:[\w>\]]\s*[*&]*|[*&])\s+([A-Za-z_]\w*)\s*(?:[=;,)\[{]|:(?!:))")
TYPE = re.compile(r"\b(?:struct|class|union|enum(?:\s+class)?)\s+([A-Za-z_]\w*)")


def fits(use, declared):
    if use == ANY_COUNT or declared == ANY_COUNT:
        return True
    return declared[0] <= use <= declared[1]


def describe(declared):
    low, high = declared
    if low == high:
        return f"{low}"
    return f"{low} or more" if high == float("inf") else f"{low} to {high}"


def main(argv):
    count_only = "--count" in argv
    prefixes = [a.rstrip("/") + "/" for a in argv if not a.startswith("--")]
    files = sorted(source_files())
    code = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            code[path] = strip_code(f.read())
    index = {}
    variables, types = set(), set()
    for path, text in code.items():
        for word in set(WORD.findall(text)):
            index.setdefault(word, set()).add(path)
        variables.update(VARIABLE.findall(text))
        types.update(TYPE.findall(text))
        ENUMERATORS.update(enumerators(text))
    found = []
    for path in files:
        if not path.endswith(".hpp") or (prefixes and not path.startswith(tuple(prefixes))):
            continue
        stem = path[:-len(".hpp")]
        own = {path, stem + ".cpp"}
        for name, ranges in sorted(declarations(code[path]).items()):
            if name in types:  # a constructor: its uses are declarations of objects
                continue
            # A member may be defined in another source file than its header's namesake: that
            # definition is not a use.
            others = sorted(index.get(name, set()) - own)
            uses = uses_in(name, [code[p] for p in others] + [code.get(p, "") for p in own],
                           name in variables)
            # A call whose argument count fits none of the header's declarations is a call of
            # another function of that name (`commit()` of a dialog beside `Engine::commit`).
            distinct = sorted(set(ranges))
            for declared in distinct:
                if not any(fits(use, declared) for use in uses):
                    found.append((path, name if len(distinct) == 1 else
                                  f"{name} ({describe(declared)} arguments)"))
    if count_only:
        print(len(found))
        return 0
    for path, name in found:
        print(f"{path}\t{name}")
    print(f"{len(found)} functions", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
