#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/command_entry.hpp"

// Small texts that dialogs and menus of other parts show.
namespace folionix::ui::menus {

// A page label: the prefix and then the number in the style (0 decimal, 1 upper-case roman,
// 2 lower-case roman, 3 upper-case letters, 4 lower-case letters, 5 none). A number the style
// can't write is written in decimal; an unknown style counts as decimal.
std::string page_label_text(std::uint8_t style, std::string_view prefix, std::uint32_t number);

// Two shortcuts as one text, "Ctrl++ / Ctrl+−".
std::string shortcut_pair_label(const engine::Shortcut& first, const engine::Shortcut& second);

// One line of a details list: "Reason: text" (the label translated).
std::string detail_line_text(std::string_view label, std::string_view value);

}  // namespace folionix::ui::menus
