#pragma once

#include "ui/window/app.hpp"

namespace folionix::ui::combine {

// The Combine files tab: its toolbar, the list or card grid, the Combine button or what it
// waits for, and its prompts; applies the frame's list action. Called while the tab shows.
void combine_view(App& app, float width, float height);

}  // namespace folionix::ui::combine
