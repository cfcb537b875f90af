#pragma once

#include "engine/session/open_document.hpp"

namespace folionix::ui::canvas {

struct TabView;

// Keeps the page under the in-place text editors (a paragraph, or an added text box being
// changed) and under a dragged added item rendered without the thing being edited; asks for
// another frame while a rendering is awaited.
void step_editor_backgrounds(TabView& view, const engine::OpenDocument& doc, float display_scale);

}  // namespace folionix::ui::canvas
