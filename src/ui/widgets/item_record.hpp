#pragma once

#include <optional>

#include <imgui.h>

#include "ui/widgets/widget_registry.hpp"

// Helpers for the program's own widgets (drawn on the toolkit's low-level calls rather than
// through a wrapper of widgets.hpp), so that they reach the frame's registry the same way.
struct ImRect;

namespace folionix::ui::widgets {

// True when the widget about to be drawn sits in a disabled area.
bool item_disabled();

// Records the item just drawn with the toolkit's rectangle of that item; `focused` marks it as
// the widget holding keyboard focus.
void record_last_item(WidgetNode node, bool focused);

// A driver's click or focus request for the widget with this id, delivered once.
bool driver_clicked(ImGuiID id);
bool driver_focus_asked(ImGuiID id);

// The pointer's state over a clickable item of the program's own this frame.
struct ClickableItem {
    bool pressed = false;
    bool hovered = false;
    bool held = false;
};

// Lays `rect` out as a clickable item with this id, taking a driver's focus request first; none
// when the toolkit clips it away, so there is nothing to draw or record.
std::optional<ClickableItem> add_clickable_item(ImGuiID id, const ImRect& rect);

}  // namespace folionix::ui::widgets
