#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/session/clock.hpp"
#include "settings/custom_stamp.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// Placing a stamp with a click: standard stamps centred and upright on the page as displayed,
// saved custom stamps at the click point.
namespace folionix::ui::canvas {

struct StampClick {
    std::optional<engine::EditOp> edit;  // replaces whatever waits in the pending slot
    std::optional<PointerShape> cursor;
};

// A point of the page as displayed (points from its top-left corner) in user space.
geom::Point displayed_point_to_user(const PageGeometry& geometry, ScreenPoint display);

// A dynamic stamp's by-line as the stamp palette previews it ("By name at time, date"): the
// author, the time as 24-hour hours and minutes and the date as the user formats dates.
std::string dynamic_stamp_byline(std::string_view author, const engine::DateTimeParts& now,
                                 std::string_view date);

// The standard stamp `index` centred on the click; `byline` goes on the dynamic stamps.
StampClick place_standard_stamp(std::uint8_t index, const DrawnPage& drawn, bool may_comment,
                                const CanvasInput& in, const std::string& author,
                                const std::string& byline);

StampClick place_custom_stamp(const settings::CustomStamp* stamp, const DrawnPage& drawn,
                              bool may_comment, const CanvasInput& in, const std::string& author);

}  // namespace folionix::ui::canvas
