#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One row of a menu as the menus' rules describe it, before anything is drawn: the drawing code
// turns each row into the toolkit's widget, and tests read the rows without a window.
namespace folionix::ui::menus {

struct MenuEntry {
    enum class Kind : std::uint8_t { Item, Separator, Heading, Radio, Check, Submenu };
    Kind kind = Kind::Item;
    std::string label;     // English; translated when drawn
    std::string shortcut;  // shown text, already translated; empty when none
    bool enabled = true;
    bool selected = false;  // radio chosen or box ticked
    // What choosing it does: a registry command id, or one of the menu's own action names.
    std::string action;
    // A submenu whose popup is held to the window's height (taller ones scroll). Off where the
    // body scrolls in an area of its own, so the area and the popup's padding fit in it, and
    // where a short body of fixed choices is never cut.
    bool popup_limited = true;

    bool operator==(const MenuEntry&) const = default;
};

using MenuEntries = std::vector<MenuEntry>;

inline MenuEntry separator() { return MenuEntry{MenuEntry::Kind::Separator, {}, {}, true, false, {}}; }

inline MenuEntry heading(std::string label) {
    return MenuEntry{MenuEntry::Kind::Heading, std::move(label), {}, true, false, {}};
}

inline MenuEntry item(std::string label, std::string action, bool enabled = true,
                      std::string shortcut = {}) {
    return MenuEntry{MenuEntry::Kind::Item, std::move(label), std::move(shortcut), enabled, false,
                     std::move(action)};
}

}  // namespace folionix::ui::menus
