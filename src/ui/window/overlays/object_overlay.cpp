#include "ui/window/overlays/object_overlay.hpp"

#include "ui/window/overlays/image_overlay_view.hpp"
#include "ui/window/overlays/paragraph_overlay.hpp"

namespace folionix::ui::canvas {

void object_overlay(App& app, TabView& view, const engine::OpenDocument& doc, bool edit_text_tool) {
    paragraph_edit_step(edit_text_tool, view, doc);
    image_overlay_window_step(app, view, doc);
}

}  // namespace folionix::ui::canvas
