#pragma once

#include <optional>

#include "tolvo/ui/docking/geometry.hpp"

namespace folionix::ui::docking {

// The inspector panel's area of the frame being drawn, kept with the toolkit context that drew
// it, for what is placed beside that panel later in the frame.
void store_inspector_area(const tolvo_ui::docking::Box& area);
// None before the inspector was drawn with the current toolkit context.
std::optional<tolvo_ui::docking::Box> stored_inspector_area();

}  // namespace folionix::ui::docking
