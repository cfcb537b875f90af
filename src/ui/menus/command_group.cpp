#include "ui/menus/command_group.hpp"

#include <algorithm>

#include "engine/commands/command_table.hpp"
#include "ui/shortcuts/shortcut_label.hpp"

namespace folionix::ui::menus {

namespace {

constexpr float window_margin = 24;
constexpr float min_menu_height = 40;

// Copy works in every text field through the toolkit, so the registry row carries no shortcut
// of its own; the menu still tells the user the key.
constexpr engine::Shortcut copy_keys{"C", true, false, false};

}  // namespace

MenuEntries command_group_entries(std::string_view group, const engine::Engine& engine,
                                  std::optional<std::uint64_t> document, bool has_recent_files) {
    MenuEntries entries;
    for (const engine::CommandSpec& spec : engine::COMMANDS) {
        if (spec.group != group) continue;
        MenuEntry entry;
        entry.label = spec.menu_label(engine, document);
        entry.action = std::string(spec.id);
        entry.enabled = spec.is_available(engine, document);
        if (spec.shortcut) {
            entry.shortcut = shortcut_label(*spec.shortcut);
        } else if (spec.id == "edit.copy") {
            entry.shortcut = shortcut_label(copy_keys);
        }
        // With nothing to list "Open Recent" is a plain greyed row, not a submenu.
        if (spec.id == "file.open_recent") {
            if (has_recent_files) entry.kind = MenuEntry::Kind::Submenu;
            entry.popup_limited = false;
            entry.enabled = entry.enabled && has_recent_files;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

float menu_scroll_max_height(float window_height) {
    return std::max(window_height - window_margin, min_menu_height);
}

}  // namespace folionix::ui::menus
