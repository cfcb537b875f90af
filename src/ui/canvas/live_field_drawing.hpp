#pragma once

#include <imgui.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "forms/field.hpp"
#include "ui/canvas/page_coordinates.hpp"

namespace folionix::ui::canvas {

using LivePaintSet = std::set<std::pair<std::string, std::uint64_t>>;

// Paints, over the drawn page's image, the current value of each of its shown widgets that is
// in `live` (text, combo box, check box, radio button and list box; buttons and signatures are
// left to the image).
void draw_live_field_values(ImDrawList* draw, const LivePaintSet& live,
                            std::span<const folionix::forms::Field> fields, const DrawnPage& drawn);

}  // namespace folionix::ui::canvas
