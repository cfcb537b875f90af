#pragma once

#include "engine/session/open_document.hpp"

namespace folionix::ui {
struct App;
}

// The paragraph the Edit text tool opened, retyped in a box laid exactly over it in its size and
// colour; the new text is one "Edit text" change when the box loses the focus.
namespace folionix::ui::canvas {

struct TabView;

void paragraph_edit_step(App& app, TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui::canvas
