#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "geom/point.hpp"

// The box a typed text takes when it is placed with a click on a page.
namespace folionix::ui::fill_sign {

// A text box sized for its text at a page point: the widest line in Helvetica plus 8, within 40
// to 300 points, the text wrapped to that width minus 4, one line height of 1.2 times the size
// per line plus 6. The point is the text's top-left corner as the page is shown, so on a turned
// page the box reaches from it along the turned axes.
engine::Rect text_box_for(geom::Point at, std::string_view text, double font_size,
                          std::uint16_t page_rotation);
inline constexpr double text_box_min_width = 40;
inline constexpr double text_box_max_width = 300;

// The edit that adds typed Fill & Sign text: black, without a frame, in the box `text_box_for`
// gives at the anchor.
engine::EditOp new_text_item(std::uint64_t page, engine::Point anchor, std::string text,
                             double font_size, std::uint16_t page_rotation, std::string author);

}  // namespace folionix::ui::fill_sign
