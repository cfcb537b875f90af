#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/theme/theme.hpp"

// Pieces of the comment cards and their menus.
namespace folionix::ui::comments {

// What a reply's header shows: its author and its date, already in display form.
struct ReplyHeading {
    std::optional<std::string> author;
    std::optional<std::string> date;
};

// The author (in display order when written right to left), or "Reply" without one, in
// semibold 12 points; then the date at 11 points in the muted colour.
void reply_header(const ReplyHeading& reply, const theme::Palette& palette);

// The ten line-ending styles as menu rows, the current one shown selected. Picking another one
// stores it in `style`; true then.
bool line_ending_menu(std::uint8_t& style);

// "Line start" and "Line end", each a submenu of `line_ending_menu` over one of the two bytes.
// A pick that changes a style closes the whole menu they stand in; true then.
bool line_ending_submenus(std::array<std::uint8_t, 2>& endings);

}  // namespace folionix::ui::comments
