#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/settings_record.hpp"
#include "tolvo/ui/docking/dock_state.hpp"

// Bodies of the menus that list things to pick: recent files, and the overflow list of a
// docking tab group. A pick is recorded for the menu's owner; nothing is opened or moved
// while the menu draws.
namespace folionix::ui::widgets {

// The panels of the overflow menu: the listed positions that lie within the group, in list
// order.
std::vector<tolvo_ui::docking::PanelId> overflow_rows(
    std::span<const tolvo_ui::docking::PanelId> group, std::span<const std::size_t> positions);

// What the recent-files submenu asks its owner for.
struct RecentPick {
    std::optional<std::string> open;  // the path to open; the latest click wins
    bool clear = false;
};

}  // namespace folionix::ui::widgets

namespace folionix::ui::menus {

// One row per recent file showing its name (its path on hover), a separator and "Clear Recent
// Files". A click records the pick (its row closes a menu it is drawn in directly; drawn in a
// scroll area, the owner closes it); whether the file still exists is the opener's business.
void recent_files_list(std::span<const settings::RecentFile> recent, widgets::RecentPick& pick);

}  // namespace folionix::ui::menus
