#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/session/engine.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/menus/menu_entry.hpp"

// The View menu: with a document tab its own zoom, page-navigation and page-display rows first,
// then in every case the registry's View group and the "Display theme" and "Side panels"
// submenus. The rows written out here act on the tab directly; the others run commands.
namespace folionix::ui::menus {

// Actions of the rows written out here (the registry rows carry their command ids).
namespace view_action {
inline constexpr std::string_view actual_size = "view-menu.actual_size";
inline constexpr std::string_view page_level = "view-menu.page_level";
inline constexpr std::string_view fit_width = "view-menu.fit_width";
inline constexpr std::string_view fit_height = "view-menu.fit_height";
inline constexpr std::string_view zoom_in = "view-menu.zoom_in";
inline constexpr std::string_view zoom_out = "view-menu.zoom_out";
inline constexpr std::string_view rotate_cw = "view-menu.rotate_cw";
inline constexpr std::string_view rotate_ccw = "view-menu.rotate_ccw";
inline constexpr std::string_view previous_view = "view-menu.previous_view";
inline constexpr std::string_view next_view = "view-menu.next_view";
inline constexpr std::string_view theme_submenu = "view-menu.theme";
inline constexpr std::string_view side_panels_submenu = "view-menu.side_panels";
}  // namespace view_action

// The rows of the View menu for the shown tab (none: the Home view).
MenuEntries view_menu_entries(const DocumentTab* tab, const engine::Engine& engine,
                              std::optional<std::uint64_t> document);

// Carries out one of the rows written out here on the tab; false for any other action (a
// registry command, which the caller runs).
bool apply_view_menu_action(DocumentTab& tab, std::string_view action);

// The rows of the "Display theme" submenu: the three theme commands as radio rows (the one of
// `theme_setting`, 0 system, 1 light, 2 dark, marked), a separator and "Appearance settings…".
MenuEntries theme_menu_entries(std::uint8_t theme_setting);
inline constexpr std::string_view appearance_settings_action = "view-menu.appearance_settings";

// The text of one permission in the document's security facts.
std::string_view permission_text(bool allowed);

}  // namespace folionix::ui::menus
