/*
 * Builds the lines of the shortcuts list as pairs of key text and description. Rows derived from
 * the command table come first, followed by a hand-written set for viewing and organizing pages.
 * The hand-written keys are plain literals here, so a change to what a key does has to be repeated
 * in this list.
 */
#include "ui/dialogs/shortcuts_dialog.hpp"

#include "engine/commands/command_table.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/menus/small_pieces.hpp"
#include "ui/shortcuts/shortcut_label.hpp"
#include "ui/shortcuts/shortcut_rows.hpp"

namespace folionix::ui::dialogs {

namespace {

// Builds a shortcut with Ctrl held, and Shift too on request, so labels come from the same
// formatter as other shortcuts.
engine::Shortcut ctrl(std::string_view key, bool shift = false) {
    return engine::Shortcut{key, true, shift, false};
}

std::string ctrl_key(std::string_view key, bool shift = false) {
    return shortcut_label(ctrl(key, shift));
}

// The "key" context lets a translation of a key's name differ from that of the same English word
// used elsewhere.
std::string key_word(std::string_view english) { return std::string(i18n::tr_ctx("key", english)); }

}  // namespace

// Joins two ready-made texts, as in "Home / End"; pairs of real shortcuts go through
// menus::shortcut_pair_label instead.
std::string shortcut_pair_text(std::string_view first, std::string_view second) {
    std::string text(first);
    text += " / ";
    text += second;
    return text;
}

std::vector<ShortcutLine> page_view_shortcut_lines() {
    const auto tr = [](std::string_view english) { return std::string(i18n::tr(english)); };
    // U+2212, the minus sign, reads better beside "+" than a hyphen.
    constexpr std::string_view minus = "\u2212";
    std::vector<ShortcutLine> lines;
    lines.push_back({menus::shortcut_pair_label(ctrl("G"), ctrl("G", true)),
                     tr("Next / previous match")});
    lines.push_back({ctrl_key("C"), tr("Copy selected text")});
    lines.push_back({tr("Double-click"), tr("Select a word")});
    lines.push_back({key_word("Esc"), tr("Clear selection / close find")});
    lines.push_back({ctrl_key("1"), tr("Actual size")});
    lines.push_back({ctrl_key("0"), tr("Zoom to page level")});
    lines.push_back({ctrl_key("2"), tr("Fit to width")});
    // The description is translated with {key} still in it, and the translated key name is filled
    // in afterwards, so each language can place it freely.
    lines.push_back({menus::shortcut_pair_label(ctrl("+"), ctrl(minus)),
                     i18n::fill_placeholders(tr("Zoom in / out (also pinch or {key}-scroll)"),
                                             {{"key", key_word("Ctrl")}})});
    lines.push_back({menus::shortcut_pair_label(ctrl("+", true), ctrl(minus, true)),
                     tr("Rotate view")});
    lines.push_back({shortcut_pair_text(key_word("Home"), key_word("End")), tr("First / last page")});
    // The bare arrows are listed first, then the same arrows with Ctrl.
    lines.push_back({"\u2190 / \u2192, " + menus::shortcut_pair_label(ctrl("\u2190"), ctrl("\u2192")),
                     tr("Previous / next page")});
    lines.push_back({"V", tr("Select (V)")});
    lines.push_back({tr("H / Space (hold)"), tr("Hand (H)")});
    lines.push_back({key_word("Delete"), tr("Delete selected pages (Organize)")});
    lines.push_back({ctrl_key("A"), tr("Select all pages (Organize)")});
    return lines;
}

std::vector<ShortcutLine> command_shortcut_rows() {
    std::vector<ShortcutLine> lines;
    // The loop variable is a non-const reference so that the strings can be moved out of the
    // temporary rows, which live until the loop ends.
    for (ShortcutRow& row : shortcut_rows(engine::COMMANDS))
        lines.push_back({std::move(row.shortcut), std::move(row.label)});
    return lines;
}

std::vector<ShortcutLine> shortcut_dialog_lines() {
    // The two sets are joined without looking for repeats, so a key listed in both would appear
    // twice.
    std::vector<ShortcutLine> lines = command_shortcut_rows();
    for (ShortcutLine& line : page_view_shortcut_lines())
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace folionix::ui::dialogs
