#pragma once

#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command_entry.hpp"
#include "ui/shortcuts/shortcut_label.hpp"

namespace folionix::ui {

// One line of the keyboard-shortcuts list.
struct ShortcutRow {
    std::string shortcut;  // as shortcut_label shows it
    std::string label;     // translated, without trailing "…"
    bool operator==(const ShortcutRow&) const = default;
};

// The label translated (the English text without a translation), with every trailing "…"
// removed: a menu label's ellipsis says a dialog follows, which a list of keys doesn't need.
std::string shortcut_row_label(std::string_view english);

// A row for each entry that has a shortcut, in list order. Entries are any records with an
// English `label` and an optional `engine::Shortcut` named `shortcut` (commands, tools).
template <std::ranges::input_range Entries>
std::vector<ShortcutRow> shortcut_rows(const Entries& entries) {
    std::vector<ShortcutRow> rows;
    for (const auto& entry : entries) {
        const std::optional<engine::Shortcut>& shortcut = entry.shortcut;
        if (!shortcut)
            continue;
        rows.push_back({shortcut_label(*shortcut), shortcut_row_label(entry.label)});
    }
    return rows;
}

}  // namespace folionix::ui
