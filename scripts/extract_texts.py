#!/usr/bin/env python3
"""Lists every English text the interface passes to the translation lookup.

Sources: calls of tr("..."), tr_ctx("context", "..."), tr_plural(language, n, "one", "other") and
of a translate("...") callback with literal arguments anywhere under src/, the status-line setters that translate their first
argument (set_status_tr, set_status_with, set_job_summary_with), the hints of the side panels' hinted_field, the Tags page's property_field labels and the
section_heading texts, the labels of the gated icon pills, the menu groups and labels of the command table,
the paper names of the print dialog, and the lists of the shared option rows.
The list is written to src/i18n/catalogues/english.tsv as "context<TAB>source" lines, escaped as
the catalogues are (\\n, \\t, \\\\); plural sources carry the context "@plural" and the two forms
joined by "|". Translators fill <tag>.tsv from it; the catalogue test reports each language's
coverage against it.

    scripts/extract_texts.py            rewrite english.tsv
    scripts/extract_texts.py --check    fail when english.tsv is out of date
    scripts/extract_texts.py --coverage print how much of the list each catalogue translates
    scripts/extract_texts.py --missing de   print the untranslated lines of one catalogue
"""
import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCES = ROOT / "src"
CATALOGUES = ROOT / "src" / "i18n" / "catalogues"
LIST = CATALOGUES / "english.tsv"
COMMAND_TABLE = SOURCES / "engine" / "commands" / "command_table.hpp"
PAPER_TABLE = SOURCES / "print" / "paper_sizes.hpp"
OPTION_ROWS = SOURCES / "ui" / "widgets" / "option_rows.hpp"
TAGS = ["ja", "zh-hans", "zh-hant", "cs", "pt-br", "de", "es", "fr", "ru", "kk", "bg", "te",
        "hu", "uk", "it", "ar", "pl", "sl", "el", "tr", "lt", "vi"]

# `translate` is the i18n::Translate callback that libraries below the interface are handed.
CALL = re.compile(r"(?<![\w.>])(?:[\w:]*::)?(tr|tr_ctx|tr_plural|translate)\s*\(")
# Members of the application state that translate their first argument before showing it.
STATUS_CALL = re.compile(r"\b(set_status_tr|set_status_with|set_job_summary_with)\s*\(")
# The side panels' hinted field and text box translate their second argument, the name they
# show as a hint.
HINTED_CALL = re.compile(r"\bhinted_(?:field|text_box)\s*\(")
# The Tags page's property rows and the section headings translate their first argument.
LABEL_CALL = re.compile(r"\b(?:property_field|section_heading)\s*\(")
# The icon pill behind an enabled gate translates its third argument, the label.
GATED_PILL_CALL = re.compile(r"\bgated_pill_icon_button\s*\(")
# The icon button behind a gate translates its fourth argument, the hover text.
GATED_ICON_CALL = re.compile(r"\bgated_icon_button\s*\(")
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0",
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


class NotLiteral(Exception):
    pass


def skip_space(text, at):
    while at < len(text):
        if text[at].isspace():
            at += 1
        elif text.startswith("//", at):
            at = text.find("\n", at)
            at = len(text) if at < 0 else at
        elif text.startswith("/*", at):
            at = text.find("*/", at) + 2
        else:
            break
    return at


def read_quoted(text, at):
    """One "..." literal starting at the quote; returns (value, position after it)."""
    out = []
    at += 1
    while text[at] != '"':
        c = text[at]
        if c == "\n":
            raise NotLiteral
        if c != "\\":
            out.append(c)
            at += 1
            continue
        e = text[at + 1]
        if e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            at += 2
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", text[at + 2:])
            out.append(bytes([int(m.group(0), 16)]).decode("latin-1"))
            at += 2 + len(m.group(0))
        elif e in "uU":
            width = 4 if e == "u" else 8
            out.append(chr(int(text[at + 2:at + 2 + width], 16)))
            at += 2 + width
        else:
            raise NotLiteral
    return "".join(out), at + 1


def read_literal(text, at):
    """Adjacent string literals (joined) at the position; raises NotLiteral otherwise."""
    parts = []
    while True:
        at = skip_space(text, at)
        m = re.match(r'(?:u8|L|u|U)?R"([^(\s]*)\(', text[at:])
        if m:
            end = text.index(")" + m.group(1) + '"', at + m.end())
            parts.append(text[at + m.end():end])
            at = end + len(m.group(1)) + 2
            continue
        m = re.match(r'(?:u8|L|u|U)?"', text[at:])
        if not m:
            break
        value, at = read_quoted(text, at + m.end() - 1)
        parts.append(value)
    if not parts:
        raise NotLiteral
    return "".join(parts), at


def skip_argument(text, at):
    """Moves past one argument that is not needed (nested brackets and literals allowed)."""
    depth = 0
    while at < len(text):
        c = text[at]
        if c == '"':
            _, at = read_quoted(text, at)
            continue
        if c == "'":
            at = text.index("'", at + 2 if text[at + 1] == "\\" else at + 1) + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return at
            depth -= 1
        elif c == "," and depth == 0:
            return at
        at += 1
    raise NotLiteral


def expect_comma(text, at):
    at = skip_space(text, at)
    if text[at] != ",":
        raise NotLiteral
    return at + 1


def expect_close(text, at):
    at = skip_space(text, at)
    if text[at] != ")":
        raise NotLiteral


def calls_in(text):
    """(context, source) pairs of the lookup calls with literal arguments."""
    for m in CALL.finditer(text):
        name, at = m.group(1), m.end()
        try:
            if name in ("tr", "translate"):
                source, at = read_literal(text, at)
                expect_close(text, at)
                yield "", source
            elif name == "tr_ctx":
                context, at = read_literal(text, at)
                source, at = read_literal(text, expect_comma(text, at))
                expect_close(text, at)
                yield context, source
            else:
                at = expect_comma(text, skip_argument(text, at))
                at = expect_comma(text, skip_argument(text, at))
                one, at = read_literal(text, at)
                other, at = read_literal(text, expect_comma(text, at))
                expect_close(text, at)
                yield "@plural", one + "|" + other
        except (NotLiteral, IndexError, ValueError, AttributeError):
            continue  # a text chosen at run time: its literals are listed where they are written


def status_texts(text):
    """English texts handed to the status-line setters that translate them."""
    for m in STATUS_CALL.finditer(text):
        try:
            source, at = read_literal(text, m.end())
        except (NotLiteral, IndexError, ValueError, AttributeError):
            continue
        at = skip_space(text, at)
        if text[at] in ",)":
            yield "", source


def hinted_texts(text):
    """English hints handed to the side panels' hinted field, and the Tags page's row labels."""
    for m in HINTED_CALL.finditer(text):
        try:
            at = expect_comma(text, skip_argument(text, m.end()))
            source, at = read_literal(text, at)
        except (NotLiteral, IndexError, ValueError, AttributeError):
            continue
        yield "", source
    for m in LABEL_CALL.finditer(text):
        try:
            source, _ = read_literal(text, m.end())
        except (NotLiteral, IndexError, ValueError, AttributeError):
            continue
        yield "", source
    for m in GATED_PILL_CALL.finditer(text):
        try:
            at = expect_comma(text, skip_argument(text, m.end()))
            at = expect_comma(text, skip_argument(text, at))
            source, _ = read_literal(text, at)
        except (NotLiteral, IndexError, ValueError, AttributeError):
            continue
        yield "", source
    for m in GATED_ICON_CALL.finditer(text):
        try:
            at = m.end()
            for _ in range(3):
                at = expect_comma(text, skip_argument(text, at))
            source, _ = read_literal(text, at)
        except (NotLiteral, IndexError, ValueError, AttributeError):
            continue
        yield "", source


def command_texts():
    """Menu groups and labels of the command table."""
    if not COMMAND_TABLE.exists():
        # A moved table would otherwise drop every menu text from the catalogue without a word.
        raise SystemExit(f"no command table at {COMMAND_TABLE}")
    text = COMMAND_TABLE.read_text(encoding="utf-8")
    for m in re.finditer(r"CommandSpec\s*\{", text):
        try:
            group, at = read_literal(text, m.end())
        except (NotLiteral, IndexError):
            group, at = None, skip_argument(text, m.end())  # a command in no menu
        try:
            _, at = read_literal(text, expect_comma(text, at))
            label, at = read_literal(text, expect_comma(text, at))
        except (NotLiteral, IndexError):
            continue
        if group is not None:
            yield "", group
        yield "", label


def paper_texts():
    """The paper names of the print dialog's list, translated where they are shown."""
    if not PAPER_TABLE.exists():
        raise SystemExit(f"no paper table at {PAPER_TABLE}")
    text = PAPER_TABLE.read_text(encoding="utf-8")
    for m in re.finditer(r"\{\s*(?=\")", text):
        try:
            name, at = read_literal(text, m.end())
            expect_comma(text, at)
        except (NotLiteral, IndexError, ValueError):
            continue
        yield "", name


def option_row_texts():
    """The texts of the shared option rows' lists, translated where the rows show them."""
    if not OPTION_ROWS.exists():
        raise SystemExit(f"no option rows at {OPTION_ROWS}")
    text = OPTION_ROWS.read_text(encoding="utf-8")
    for table in re.finditer(r"std::array<std::string_view,\s*\d+>\s*\w+\s*=\s*\{([^}]*)\}", text):
        for literal in re.finditer(r'"((?:[^"\\]|\\.)*)"', table.group(1)):
            yield "", literal.group(1)


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def extract():
    pairs = set()
    for path in sorted(SOURCES.rglob("*")):
        if path.suffix not in (".cpp", ".hpp") or "i18n" in path.relative_to(SOURCES).parts[:1]:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        pairs.update(calls_in(text))
        pairs.update(status_texts(text))
        pairs.update(hinted_texts(text))
    pairs.update(command_texts())
    pairs.update(paper_texts())
    pairs.update(option_row_texts())
    return sorted(pairs)


def render(pairs):
    head = ("# The English texts of the interface, one \"context<TAB>source\" per line.\n"
            "# Written by scripts/extract_texts.py; do not edit by hand.\n")
    return head + "".join(f"{escape(c)}\t{escape(s)}\n" for c, s in pairs)


def read_list():
    pairs = set()
    for line in LIST.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            context, source = line.split("\t")
            pairs.add((unescape(context), unescape(source)))
    return pairs


def catalogue_keys(tag):
    path = CATALOGUES / f"{tag}.tsv"
    keys = set()
    if not path.exists():
        return keys
    for line in path.read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if line.startswith("#") or len(fields) != 3:
            continue
        keys.add((unescape(fields[0]), unescape(fields[1])))
    return keys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--coverage", action="store_true")
    parser.add_argument("--missing", metavar="TAG")
    args = parser.parse_args()
    if args.coverage or args.missing:
        wanted = read_list()
        for tag in [args.missing] if args.missing else TAGS:
            have = catalogue_keys(tag)
            if args.missing:
                for context, source in sorted(wanted - have):
                    print(f"{escape(context)}\t{escape(source)}\t")
            else:
                done = len(wanted & have)
                print(f"{tag}\t{done}/{len(wanted)}\t{100 * done / max(len(wanted), 1):.0f}%")
        return 0
    text = render(extract())
    if args.check:
        if not LIST.exists() or LIST.read_text(encoding="utf-8") != text:
            print(f"{LIST.relative_to(ROOT)} is out of date: run scripts/extract_texts.py",
                  file=sys.stderr)
            return 1
        return 0
    LIST.write_text(text, encoding="utf-8")
    print(f"{len(text.splitlines()) - 2} texts in {LIST.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
