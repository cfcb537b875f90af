#pragma once

// What menu tests compare of a built menu: the labels shown and the row of an action.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menus/menu_entry.hpp"

namespace folionix::ui::menus {

// The labels of the rows that are not separators, in order.
inline std::vector<std::string> labels_of(const MenuEntries& entries) {
    std::vector<std::string> labels;
    for (const MenuEntry& entry : entries) {
        if (entry.kind != MenuEntry::Kind::Separator) labels.push_back(entry.label);
    }
    return labels;
}

// The row whose action this is, or none.
inline const MenuEntry* find_action(const MenuEntries& entries, std::string_view action) {
    const auto found = std::ranges::find_if(entries, [&](const MenuEntry& e) {
        return e.kind != MenuEntry::Kind::Separator && e.action == action;
    });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace folionix::ui::menus
