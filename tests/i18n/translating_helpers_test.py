#!/usr/bin/env python3
"""The reading of the interface's code that finds the helpers translating a parameter."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from extract_texts import calls_in, read_literal  # noqa: E402
from translating_helpers import Unit, translating_functions  # noqa: E402

LABELS = """
void row_label(std::string_view english) { widgets::label(i18n::tr(english)); }
void pair_row(int n, std::string_view label, std::string_view value) {
    if (n > 0) { row_label(label); }
    widgets::label(value);
}
std::string key_word(std::string_view english) { return std::string(i18n::tr_ctx("key", english)); }
void gated_row(bool on, const std::string& label) {
    enabled_group(on, [&] { widgets::label(i18n::tr(label)); });
}
void commented(std::string_view english) {
    // i18n::tr(english) is done by the caller
    widgets::label("i18n::tr(english)");
}
void lambda_only() {
    const auto translate = [](std::string_view english) { return std::string(i18n::tr(english)); };
}
void not_a_text(int english) { i18n::tr(english); }
"""
# Another file's own helper of the same name that translates nothing, and one that calls it.
SHADOW = """
void row_label(std::string_view text) { widgets::label(text); }
void shadow_row(std::string_view text) { row_label(text); }
"""


def found_in(*files):
    units = [Unit(f"ui/{name}", text) for name, text in files]
    found, _ = translating_functions(units, read_literal)
    return {(key[1], key[0]): positions for key, positions in found.items() if key[0]}


class TranslatingHelpers(unittest.TestCase):
    def test_helpers_and_what_is_no_helper(self):
        found = found_in(("a/labels.cpp", LABELS), ("b/shadow.cpp", SHADOW))
        cases = [
            ("row_label", "ui/a/labels.cpp", {0: ""}),       # hands it to tr
            ("pair_row", "ui/a/labels.cpp", {1: ""}),        # through another helper
            ("key_word", "ui/a/labels.cpp", {0: "key"}),     # tr_ctx with its context written out
            ("gated_row", "ui/a/labels.cpp", {1: ""}),       # captured by a lambda
            ("commented", "ui/a/labels.cpp", None),          # only in a comment and a literal
            ("lambda_only", "ui/a/labels.cpp", None),        # the lambda's own parameter
            ("not_a_text", "ui/a/labels.cpp", None),         # no text to look up
            ("row_label", "ui/b/shadow.cpp", None),          # same name, translates nothing
            ("shadow_row", "ui/b/shadow.cpp", None),         # calls that one, not the other
        ]
        for name, path, positions in cases:
            with self.subTest(name=name, path=path):
                self.assertEqual(found.get((name, path)), positions)

class LookupCalls(unittest.TestCase):
    def test_literals_and_choices_between_them_are_listed(self):
        cases = [
            ('i18n::tr("Open")', [("", "Open")]),
            ('i18n::tr(on ? "Hide layer" : "Show layer")', [("", "Hide layer"), ("", "Show layer")]),
            ('tr(a(b, c) ? "Yes" : n > 1 ? "Many" : "No")',
             [("", "Yes"), ("", "Many"), ("", "No")]),
            ('tr(up ? "Sorted " "ascending" : "Sorted descending")',
             [("", "Sorted ascending"), ("", "Sorted descending")]),
            ('tr(on ? label : "Off")', []),          # one side chosen at run time
            ('tr(english)', []),
            ('tr_ctx("menu", "Open")', [("menu", "Open")]),
        ]
        for code, texts in cases:
            with self.subTest(code=code):
                self.assertEqual(list(calls_in(code)), texts)


if __name__ == "__main__":
    unittest.main()
