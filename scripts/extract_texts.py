#!/usr/bin/env python3
"""Lists every English text the interface passes to the translation lookup.

Sources: calls of tr("..."), tr_ctx("context", "..."), tr_plural(language, n, "one", "other") and
of a translate("...") callback with literal arguments anywhere under src/; the literal arguments
of the helpers in src/ui that translate them (the WRAPPERS table: status-line setters, labelled
rows, headings, hinted fields, gated pills...); the menu groups and labels of the command table,
the paper names of the print dialog, and the lists of the shared option rows.
The list is written to src/i18n/catalogues/english.tsv as "context<TAB>source" lines, escaped as
the catalogues are (\\n, \\t, \\\\); plural sources carry the context "@plural" and the two forms
joined by "|". Translators fill <tag>.tsv from it; the catalogue test reports each language's
coverage against it.

    scripts/extract_texts.py            rewrite english.tsv
    scripts/extract_texts.py --check    fail when english.tsv is out of date or WRAPPERS misses
                                        a helper that translates a parameter (or lists one
                                        that no longer does)
    scripts/extract_texts.py --coverage print how much of the list each catalogue translates
    scripts/extract_texts.py --missing de   print the untranslated lines of one catalogue
"""
import argparse
import re
import sys
from pathlib import Path

from translating_helpers import Unit, translating_functions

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
# The interface's helpers that translate one of their arguments before showing it: the name, and
# the arguments' positions (or position -> context for a helper that looks its text up in one).
# `--check` fails when a helper in src/ui hands a parameter to the lookup and is missing here.
WRAPPERS = {
    "a11y_label": (0,),
    "action_button": (0,),
    "action_id": (0,),
    "action_menu_item": (1,),
    "apply_cell": (0,),
    "card_body": (1, 2),
    "check_box": (0,),
    "checkbox_row": (0,),
    "choice_width": (0,),
    "clamped_combo": (1,),
    "colour_row": (1,),
    "compare_half_header": (1,),
    "count_text": (1, 2),
    "counted": (1, 2),
    "cprops_prop_label": (0,),
    "cprops_tr_id": (0,),
    "detail_line": (0,),
    "detail_line_text": (0,),
    "dialog_heading": (0,),
    "dialog_title": (0,),
    "entry_header": (1,),
    "export_row_label": (0,),
    "fill": (0,),
    "filled": (0,),
    "flag_checkbox": (0,),
    "folder_note": (1,),
    "gated_checkbox": (1,),
    "gated_icon_button": (3,),
    "gated_pill_button": (1,),
    "gated_pill_icon_button": (2,),
    "grid_label": (0,),
    "grid_row": (0,),
    "header_row": (0,),
    "heading": (0,),
    "hint_text_field": (1,),
    "hinted_field": (1,),
    "hinted_text_box": (1,),
    "hover_tip": (0,),
    "ided": (0,),
    "image_note": (0,),
    "key_word": {0: "key"},
    "label_cell": (0,),
    "labelled": (0,),
    "letter_toggle": (1,),
    "link_choices": (2,),
    "link_grid_label": (0,),
    "link_tr_id": (0,),
    "list_text_field": (1,),
    "marks_row_label": (0,),
    "marks_tr_id": (0,),
    "more_toggle": (0,),
    "multiline_field": (1,),
    "open_result": (3,),
    "opt_flag_box": (0,),
    "opt_label": (0,),
    "optimizer_image_section": (1,),
    "optimizer_option_checkbox": (1,),
    "paint_image_button": (2,),
    "password_row": (0,),
    "picture_request": (0,),
    "placed_button": (1,),
    "property_field": (0,),
    "property_label_cell": (1,),
    "property_row": (0, 2),
    "property_row_begin": (0,),
    "props_check": (0,),
    "props_heading_row": (0,),
    "props_id": (0,),
    "props_name_row": (0,),
    "props_tr_row": (0, 1),
    "props_value_row": (0,),
    "protect_grid_label": (0,),
    "protect_id": (0,),
    "quick_action_tooltip": (0,),
    "range_label": (0,),
    "redact_grid_label": (0,),
    "redact_label": (0,),
    "report_write": (3,),
    "row_label": (0,),
    "section_heading": (0,),
    "set_job_summary_with": (0,),
    "set_status_tr": (0,),
    "set_status_with": (0,),
    "shared_colour_row": (0,),
    "shared_yes_no_row": (0,),
    "shortcut_row_label": (0,),
    "side_panel_button": (4,),
    "stamp_label": (0,),
    "status_row": (1,),
    "style_menu_heading": (0,),
    "text_box": (1,),
    "text_field": (1,),
    "tile_tooltip": (0,),
    "tool_button": (2, 3),
    "tool_label_cell": (0,),
    "tool_labelled": (0,),
    "tool_panel_header": (0,),
    "tr_string": (0,),
    "tr_upper": (0,),
    "wc_option": (0,),
    "with_key": (0,),
    "wrapped": (0,),
    "yes_no_property_row": (0,),
}
UI_SOURCES = SOURCES / "ui"
PLACEHOLDERS = re.compile(r"\{\w+\}|\s")
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0",
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


class NotLiteral(ValueError):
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


def scan_top_level(text, at, stops):
    """The position of the first of `stops` outside brackets and literals, or of the bracket
    that closes the one the scan started in."""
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
        elif c in stops and depth == 0:
            return at
        at += 1
    raise NotLiteral


def skip_argument(text, at):
    """Moves past one argument that is not needed (nested brackets and literals allowed)."""
    return scan_top_level(text, at, ",")


def expect_comma(text, at):
    at = skip_space(text, at)
    if text[at] != ",":
        raise NotLiteral
    return at + 1


def expect_close(text, at):
    at = skip_space(text, at)
    if text[at] != ")":
        raise NotLiteral




def skip_condition(text, at):
    """Moves past the condition of `cond ? a : b` to just after its "?"."""
    at = scan_top_level(text, at, "?,;")
    if text[at] != "?":
        raise NotLiteral
    return at + 1


def read_choice(text, at):
    """The literals of a literal or of `cond ? literal : literal` (the second may be another such
    choice); returns (texts, position after them)."""
    try:
        source, at = read_literal(text, at)
        return [source], at
    except NotLiteral:
        pass
    first, at = read_literal(text, skip_condition(text, at))
    at = skip_space(text, at)
    if text[at] != ":":
        raise NotLiteral
    rest, at = read_choice(text, at + 1)
    return [first] + rest, at


def calls_in(text):
    """(context, source) pairs of the lookup calls with literal arguments, or a choice between
    literals."""
    for m in CALL.finditer(text):
        name, at = m.group(1), m.end()
        try:
            if name in ("tr", "translate"):
                sources, at = read_choice(text, at)
                expect_close(text, at)
                for source in sources:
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


def wrapper_texts(unit, found, public):
    """English texts written out as the translated argument of a helper in WRAPPERS."""
    for _, qualified, name, args in unit.calls():
        # The same name elsewhere is another function: a file's own helper that translates
        # nothing, or a call outside the file of the only helpers of that name that translate.
        if name not in WRAPPERS or unit.key(qualified, name, public) not in found:
            continue
        positions = WRAPPERS[name]
        for index in positions:
            if index >= len(args):
                continue
            try:
                source, at = read_literal(unit.text, args[index][0])
            except (NotLiteral, IndexError, ValueError, AttributeError):
                continue
            # An empty text or a bare placeholder ("{m}") is shown as it is in every language.
            if skip_space(unit.text, at) == args[index][1] and PLACEHOLDERS.sub("", source):
                yield (positions[index] if isinstance(positions, dict) else ""), source


def wrapper_faults(found):
    """What the table of helpers gets wrong against the helpers found in the code."""
    wanted = {}
    for (_, name), positions in found.items():
        if name not in ("tr", "tr_ctx"):
            wanted.setdefault(name, {}).update(positions)
    for name, positions in sorted(wanted.items()):
        listed = WRAPPERS.get(name, {})
        listed = listed if isinstance(listed, dict) else {i: "" for i in listed}
        for index, context in sorted(positions.items()):
            if listed.get(index) != context:
                yield (f"{name}() translates its argument {index}"
                       + (f" in the context \"{context}\"" if context else "")
                       + ": add it to WRAPPERS in scripts/extract_texts.py")
    for name in sorted(set(WRAPPERS) - set(wanted)):
        yield f"{name}() is in WRAPPERS but translates none of its parameters: remove it"


def ui_units():
    return [Unit(path.relative_to(SOURCES).as_posix(),
                 path.read_text(encoding="utf-8", errors="replace"))
            for path in sorted(UI_SOURCES.rglob("*")) if path.suffix in (".cpp", ".hpp")]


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
    units = ui_units()
    found, public = translating_functions(units, read_literal)
    for unit in units:
        pairs.update(wrapper_texts(unit, found, public))
    faults = list(wrapper_faults(found))
    pairs.update(command_texts())
    pairs.update(paper_texts())
    pairs.update(option_row_texts())
    return sorted(pairs), faults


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
    pairs, faults = extract()
    text = render(pairs)
    if args.check:
        for fault in faults:
            print(fault, file=sys.stderr)
        if not LIST.exists() or LIST.read_text(encoding="utf-8") != text:
            print(f"{LIST.relative_to(ROOT)} is out of date: run scripts/extract_texts.py",
                  file=sys.stderr)
            return 1
        return 1 if faults else 0
    for fault in faults:
        print(fault, file=sys.stderr)
    LIST.write_text(text, encoding="utf-8")
    print(f"{len(text.splitlines()) - 2} texts in {LIST.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
