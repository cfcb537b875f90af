#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The entries of the form-field context menu's "Align", "Distribute" and "Set Fields to Same
// Size" submenus. The listed order is not the value order: "Center vertically" (5) comes before
// "Center horizontally" (4), and "Height" (9) before "Width" (8).
namespace folionix::ui::widgets {

// Draws the submenu's entries; a click on an enabled entry replaces `chosen` with its value
// (an arrangement asked for earlier is dropped) and closes the whole menu.
void arrangement_choices(std::string_view submenu, bool enabled, std::optional<std::uint8_t>& chosen);

}  // namespace folionix::ui::widgets
