#pragma once

#include "engine/session/open_document.hpp"

namespace folionix::ui {
struct App;
}

namespace folionix::ui::canvas {

struct TabView;

// The Edit text & images overlay of the tab, drawn after its pages: the open paragraph's editor
// with its commands (any tool but Edit text commits it), then the context menu of the picture
// the canvas selected.
void object_overlay(App& app, TabView& view, const engine::OpenDocument& doc, bool edit_text_tool);

}  // namespace folionix::ui::canvas
