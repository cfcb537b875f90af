#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/session/engine.hpp"
#include "ui/menus/menu_entry.hpp"

namespace folionix::ui::menus {

// The registry rows of one menu group ("File", "Edit", "Pages", "View", "Help"; always the
// English word, as the registry stores it), in registry order: the row's label (Undo and Redo
// naming their step), its shortcut text, greyed when the command cannot run on `document`.
// "Open Recent" is a submenu of the recent files, or a greyed row when there are none.
MenuEntries command_group_entries(std::string_view group, const engine::Engine& engine,
                                  std::optional<std::uint64_t> document,
                                  bool has_recent_files = false);

// The five submenus of the main menu, in the order they are shown; the group names are the
// registry's, the titles the same English words.
inline constexpr std::string_view main_menu_groups[] = {"File", "Edit", "Pages", "View", "Help"};

// The tallest a menu may grow in a window whose content area is `window_height` points high:
// a little less than the window, never less than a few rows. Taller menus scroll.
float menu_scroll_max_height(float window_height);

// The narrowest the main menu popup is drawn.
inline constexpr float main_menu_min_width = 230;

}  // namespace folionix::ui::menus
