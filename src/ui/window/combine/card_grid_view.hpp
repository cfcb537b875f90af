#pragma once

#include <functional>
#include <vector>

#include "ui/combine/field_collisions.hpp"
#include "ui/window/combine/workspace_frame.hpp"

namespace folionix::ui::combine {

struct CombineState;

// The card grid in a scroll area `height` points high: a card per file, or per taken page of an
// expanded file on a tinted group; dragging a card shows where it lands and drops it there.
// `zoom` is the stored card size; `wake` asks for another frame while a drag scrolls the grid.
void card_grid_view(CombineState& state, float zoom, const std::function<void()>& wake,
                    WorkspaceFrame& frame, const std::vector<bool>& duplicates,
                    const std::vector<FieldCollisions>& collisions, float height);

// The card size's factor as the grid uses it: 0.6 to 2, 1 for a value that is not a number.
float grid_zoom(float zoom);

}  // namespace folionix::ui::combine
