/*
 * Reads finished menu rows without drawing them, passing over separators in both routines.
 */
#include "ui/menus/menu_entry.hpp"

#include <algorithm>

namespace folionix::ui::menus {

std::vector<std::string> labels_of(const MenuEntries& entries) {
    std::vector<std::string> labels;
    for (const MenuEntry& entry : entries) {
        if (entry.kind != MenuEntry::Kind::Separator) labels.push_back(entry.label);
    }
    return labels;
}

// Gives the first match, or null. The pointer leads into `entries`, so it must not outlive the
// list or a change to it.
const MenuEntry* find_action(const MenuEntries& entries, std::string_view action) {
    const auto found = std::ranges::find_if(
        entries, [&](const MenuEntry& e) { return e.kind != MenuEntry::Kind::Separator && e.action == action; });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace folionix::ui::menus
