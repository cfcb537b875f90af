/*
 * Senses and paints a draggable strip and reports how far the user asked to move it this frame.
 * `resize_handle` turns away unusable measures through `handle_sound`, registers a hit area wider
 * than the strip, sums pointer movement and arrow steps into one change, records the widget and
 * paints the strip. It moves nothing itself and does not limit the change to `range`; the caller
 * receives the raw request.
 */
#include "ui/docking/resize_handle.hpp"

#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "ui/widgets/item_record.hpp"

namespace folionix::ui::docking {

namespace {

constexpr float kMaxGrabMargin = 4096;

bool finite(float v) {
    return std::isfinite(v);
}

// The arrow toward the end minus the arrow toward the start, each at most once per frame and
// only without modifiers: both at once cancel out.
float arrow_steps(bool vertical) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.KeyCtrl || io.KeyShift || io.KeyAlt || io.KeySuper)
        return 0;
    const ImGuiKey back = vertical ? ImGuiKey_UpArrow : ImGuiKey_LeftArrow;
    const ImGuiKey forward = vertical ? ImGuiKey_DownArrow : ImGuiKey_RightArrow;
    float steps = 0;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(back), false))
        steps -= 1;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(forward), false))
        steps += 1;
    return steps;
}

}  // namespace

bool handle_sound(const ResizeHandle& h) {
    const auto& r = h.rect;
    if (!finite(r.min_x) || !finite(r.min_y) || !finite(r.max_x) || !finite(r.max_y) ||
        r.min_x > r.max_x || r.min_y > r.max_y) {
        return false;
    }
    if (!finite(h.grab_margin) || h.grab_margin < 0 || h.grab_margin > kMaxGrabMargin)
        return false;
    const float low = (h.vertical ? r.min_y : r.min_x) - h.grab_margin;
    const float high = (h.vertical ? r.max_y : r.max_x) + h.grab_margin;
    if (!finite(low) || !finite(high) || !finite(h.step) || !(h.step > 0))
        return false;
    if (h.range) {
        const auto [value, minimum, maximum] = *h.range;
        if (!finite(value) || !finite(minimum) || !finite(maximum) || minimum > maximum)
            return false;
    }
    return true;
}

HandleResponse resize_handle(const ResizeHandle& h) {
    HandleResponse out;
    if (!handle_sound(h))
        return out;
    const auto& r = h.rect;
    const float m = h.grab_margin;
    // Only the moving direction is widened: a strip from x 100 to 104 with a margin of 3 is caught
    // from 97 to 107, at its own height.
    const ImRect grown = h.vertical ? ImRect(r.min_x, r.min_y - m, r.max_x, r.max_y + m)
                                    : ImRect(r.min_x - m, r.min_y, r.max_x + m, r.max_y);
    // Has to come before `ItemAdd`, since the toolkit gives the focus to the next item submitted.
    if (widgets::driver_focus_asked(h.id))
        ImGui::SetKeyboardFocusHere();
    // The toolkit keeps an item active only while the pointer is over it; a splitter is held
    // while the pointer runs ahead of it.
    ImGui::KeepAliveID(h.id);
    // When the toolkit reports the item as clipped, the response stays empty: no change, no
    // record, no paint.
    if (!ImGui::ItemAdd(grown, h.id, nullptr, ImGuiItemFlags_Inputable))
        return out;
    ImGui::ButtonBehavior(grown, h.id, &out.hovered, &out.held);
    out.focused = ImGui::IsItemFocused();
    if (out.held) {
        const ImVec2 delta = ImGui::GetIO().MouseDelta;
        out.change = h.vertical ? delta.y : delta.x;
        if (!finite(out.change))
            out.change = 0;
    }
    // Added to the pointer's movement, not used instead of it: with a step of 8, one Right press
    // during a 5 point drag to the right gives 13.
    if (out.focused)
        out.change += arrow_steps(h.vertical) * h.step;

    WidgetNode node;
    node.id = h.id;
    node.role = "Splitter";
    node.focusable = true;
    node.disabled = widgets::item_disabled();
    node.label = h.label;
    if (h.range)
        node.value = fmt::format("{:g}", (*h.range)[0]);
    widgets::record_last_item(std::move(node), out.focused);

    // Held wins over focused, and focused over hovered, so a single colour is chosen; 0, the
    // default of all three colours, paints nothing.
    ImU32 fill = 0;
    if (out.held)
        fill = h.drag_colour;
    else if (out.focused)
        fill = h.focus_colour;
    else if (out.hovered)
        fill = h.hover_colour;
    if (fill != 0) {
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r.min_x, r.min_y),
                                                  ImVec2(r.max_x, r.max_y), fill);
    }
    if (out.hovered || out.held)
        ImGui::SetMouseCursor(h.vertical ? ImGuiMouseCursor_ResizeNS : ImGuiMouseCursor_ResizeEW);
    return out;
}

}  // namespace folionix::ui::docking
