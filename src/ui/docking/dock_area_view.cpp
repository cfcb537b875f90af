/*
 * Draws one docking area for a frame and returns what the user asked for as a list of actions; the
 * layout passed in is never changed here. The docked tree is drawn first, then the floating
 * windows from back to front, and last the two drags take their step. The drags come after the
 * drawing because a drop is judged against the targets held by the same per-frame view. What must
 * survive between frames, a tab drag, a window move and the owned ids, sits in the records kept
 * under the area's id. The caller has to apply the actions before the next frame, since every
 * rectangle is worked out from the layout again.
 */
#include "ui/docking/dock_view.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "ui/docking/dock_view_support.hpp"
#include "ui/widgets/widgets.hpp"

// The floating windows of a docking area, the two kinds of drag, the drop preview and the
// frame's pass over the whole area.
namespace folionix::ui::docking {

namespace {

using namespace view_support;

constexpr float kGripSize = 12;
constexpr float kGripStep = 8;
// A tab released closer than this to where it was pressed was clicked, not dragged.
constexpr float kMinDragDistance = 2;

// The accent scaled to 15 %: every channel, alpha too, as the drop preview's fill.
ImU32 preview_fill(theme::Color c) {
    // A full channel of 255 becomes 38.25 and rounds to 38; a channel of 3 becomes 0.45 and rounds
    // to 0.
    const auto part = [](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * 0.15), 0L, 255L));
    };
    return theme::packed(theme::Color{part(c.r), part(c.g), part(c.b), part(c.a)});
}

// Draws one floating window and its resize grip. Position and size come from the layout on every
// frame, so a resize takes effect only through the MoveFloating action pushed here.
void floating_window(DockView& view, const model::Floating& window) {
    const DockStyle& style = *view.style;
    const model::SizeLimits limits =
        model::panels_limits(window.panels, view.viewer->limits, style.metrics());
    const Box box = model::floating_box(window.rect, limits, view.screen);
    // floating_order builds the same name to look the window up. If the two formats differ, the
    // lookup finds nothing and the window loses its place in the stacking order.
    const std::string name =
        fmt::format("##dock-floating-{:08x}", view.sub_id("floating", window.panels));
    ImGui::SetNextWindowPos(top_left(box));
    ImGui::SetNextWindowSize(ImVec2(box.width(), box.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg,
                          ImGui::ColorConvertU32ToFloat4(colour(style.panel_bg)));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::ColorConvertU32ToFloat4(colour(style.separator)));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    widgets::begin_window(name.c_str(), nullptr, flags);
    draw_group(view, window.panels, static_cast<std::size_t>(window.active), box, true);

    // The resize grip in the bottom-right corner, never beyond the window's top-left corner.
    const Box grip{std::max(box.max_x - kGripSize, box.min_x),
                   std::max(box.max_y - kGripSize, box.min_y), box.max_x, box.max_y};
    // Seeding the hash with the window's own id gives the grip of each floating window a different
    // id under the same text.
    const ImGuiID id = ImHashStr("resize", 0, ImGui::GetCurrentWindow()->ID);
    const ImRect r(top_left(grip), bottom_right(grip));
    if (widgets::driver_focus_asked(id))
        ImGui::SetKeyboardFocusHere();
    // ImGui releases an active id that nothing keeps alive during a frame. This stands before the
    // clip test of ItemAdd, so a resize under way goes on while the grip is clipped.
    ImGui::KeepAliveID(id);
    if (ImGui::ItemAdd(r, id, nullptr, ImGuiItemFlags_Inputable)) {
        bool hovered = false, held = false;
        ImGui::ButtonBehavior(r, id, &hovered, &held);
        const bool focused = ImGui::IsItemFocused();
        record_widget(id, "Splitter", style.window_resize_label, focused);
        own_interaction(view, id);
        float dx = 0, dy = 0;
        // The mouse delta covers this frame alone, not the way since the press. It is added to a
        // box that already contains the earlier steps.
        if (held) {
            dx = ImGui::GetIO().MouseDelta.x;
            dy = ImGui::GetIO().MouseDelta.y;
        }
        // Key steps add to the mouse movement, and opposite arrows pressed together cancel out to
        // 0.
        if (focused && no_modifiers()) {
            dx += (key_pressed(ImGuiKey_RightArrow) ? kGripStep : 0) -
                  (key_pressed(ImGuiKey_LeftArrow) ? kGripStep : 0);
            dy += (key_pressed(ImGuiKey_DownArrow) ? kGripStep : 0) -
                  (key_pressed(ImGuiKey_UpArrow) ? kGripStep : 0);
        }
        // The action names the window by its first panel, so an empty window has nothing to be
        // addressed by.
        if (!widgets::item_disabled() && !window.panels.empty()) {
            if (auto resized =
                    model::grip_resized(box, dx, dy, limits, style.header_height, view.screen)) {
                DockAction action =
                    DockAction::of(DockAction::Kind::MoveFloating, window.panels[0]);
                action.rect = *resized;
                view.actions.push_back(std::move(action));
            }
        }
        ImDrawList* painter = ImGui::GetWindowDrawList();
        const ImU32 ink =
            (hovered || held || focused) ? colour(style.accent) : colour(style.label_secondary);
        const float thickness = (hovered || held || focused) ? 2.0f : 1.0f;
        // Two diagonal strokes across the corner: for d = 4 the line runs from 5 left and 2 up of
        // the corner to 2 left and 5 up, for d = 8 from 9 and 2 to 2 and 9.
        for (float d : {4.0f, 8.0f}) {
            painter->AddLine(ImVec2(grip.max_x - d - 1, grip.max_y - 2),
                             ImVec2(grip.max_x - 2, grip.max_y - d - 1), ink, thickness);
        }
        if (hovered || held)
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
    }
    widgets::end_window();
    // The counts must match the two colours and three variables pushed before the window began, or
    // the styles leak into whatever is drawn next.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
}

// Back to front as the toolkit stacks their windows; windows it does not know yet come last.
std::vector<const model::Floating*> floating_order(const DockView& view,
                                                   const model::Layout& layout) {
    // ImGui keeps this list in display order, back to front, so an index in it serves as the
    // stacking height.
    const ImGuiContext& g = *GImGui;
    std::vector<std::pair<int, const model::Floating*>> order;
    for (const model::Floating& window : layout.floating) {
        if (window.panels.empty())
            continue;
        const std::string name =
            fmt::format("##dock-floating-{:08x}", view.sub_id("floating", window.panels));
        // The list's size is above every valid index, so a window not found sorts behind all known
        // ones. With 9 windows in the list, known ones at 7 and 3 and a new one come out as 3, 7,
        // new.
        int at = g.Windows.Size;
        if (ImGuiWindow* known = ImGui::FindWindowByName(name.c_str()))
            at = g.Windows.index_from_ptr(g.Windows.find(known));
        // The pointers refer into layout.floating and hold only while that vector is left alone.
        order.emplace_back(at, &window);
    }
    // New windows share one key; the stable sort keeps them in the layout's order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const model::Floating*> out;
    for (const auto& [at, window] : order)
        out.push_back(window);
    return out;
}

// True only for a panel in a floating window; a docked panel gives false, as does one the layout
// lacks.
bool floats(const model::Layout& layout, PanelId panel) {
    return std::any_of(
        layout.floating.begin(), layout.floating.end(), [&](const model::Floating& f) {
            return std::find(f.panels.begin(), f.panels.end(), panel) != f.panels.end();
        });
}

// Walks the tree depth first, the first child of a split before the second. A missing child adds
// nothing, and neither do tabs without panels.
void collect_groups(const model::Node* node, std::vector<std::vector<PanelId>>& out) {
    if (node == nullptr)
        return;
    if (const auto* split = std::get_if<model::Split>(&node->value)) {
        collect_groups(split->first.get(), out);
        collect_groups(split->second.get(), out);
    } else if (const auto* tabs = std::get_if<model::Tabs>(&node->value)) {
        if (!tabs->panels.empty())
            out.push_back(tabs->panels);
    } else if (const auto* stack = std::get_if<model::Stack>(&node->value)) {
        // Each entry takes tabs as a group of its own.
        for (const model::StackEntry& entry : stack->entries)
            out.push_back({entry.panel});
    }
}

// Ends or undoes the move of a whole floating window. The window is searched for again on each
// frame by the dragged panel, because the layout may have changed since the move began.
void window_drag(DockView& view, const model::Layout& layout, AreaRecords& rec) {
    if (!rec.group_drag)
        return;
    const PanelId panel = rec.group_drag->panel;
    const auto window =
        std::find_if(layout.floating.begin(), layout.floating.end(), [&](const model::Floating& f) {
            return std::find(f.panels.begin(), f.panels.end(), panel) != f.panels.end() &&
                   std::all_of(f.panels.begin(), f.panels.end(),
                               [&](PanelId p) { return caps_of(view, p).movable; });
        });
    // Without a floating window that holds the panel and whose panels are all movable, the move is
    // forgotten and no rectangle is sent back.
    if (window == layout.floating.end()) {
        rec.group_drag.reset();
        return;
    }
    if (key_pressed(ImGuiKey_Escape)) {
        // Back to where the move began.
        DockAction action = DockAction::of(DockAction::Kind::MoveFloating, panel);
        action.rect = rec.group_drag->start;
        view.actions.push_back(std::move(action));
        rec.group_drag.reset();
        return;
    }
    if (!view.viewer->window_focused) {
        // The release may go to another window: the move is undone rather than left half done.
        DockAction action = DockAction::of(DockAction::Kind::MoveFloating, panel);
        action.rect = rec.group_drag->start;
        view.actions.push_back(std::move(action));
        rec.group_drag.reset();
        return;
    }
    // An ordinary release sends no action: the window stays where the last step left it. The focus
    // test comes first, so a release seen together with lost focus is still undone.
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left))
        rec.group_drag.reset();
}

// Painted on the foreground list, above the floating windows. A preview inside a group takes
// precedence over the outline of a new floating window, and with neither nothing is drawn.
void paint_preview(const DockView& view, const model::DropOutcome& outcome) {
    ImDrawList* layer = ImGui::GetForegroundDrawList();
    const theme::Color accent = view.style->accent;
    if (outcome.preview) {
        const Box& a = outcome.preview->area;
        // The outline is two points thick and centred on its path, so the inset of one point keeps
        // it about within the area.
        const ImVec2 lo(a.min_x + 1, a.min_y + 1);
        const ImVec2 hi(a.max_x - 1, a.max_y - 1);
        layer->AddRectFilled(lo, hi, preview_fill(accent));
        layer->AddRect(lo, hi, colour(accent), 0, 0, 2);
        if (const auto& m = outcome.preview->marker)
            layer->AddRectFilled(top_left(*m), bottom_right(*m), colour(accent));
    } else if (outcome.float_outline) {
        layer->AddRect(top_left(*outcome.float_outline), bottom_right(*outcome.float_outline),
                       colour(accent), 0, 0, 2);
    }
}

void panel_drag_step(DockView& view, const model::Layout& layout, AreaRecords& rec) {
    if (!rec.drag)
        return;
    // A copy, because rec.drag is reset below before the drop is worked out.
    const model::DragState drag = *rec.drag;
    const bool released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    const bool down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    // In the frame of the release the button is no longer down but counts as released, so the drop
    // still goes through. Neither state means the release was missed, and the drag ends without a
    // drop. Nothing has to be undone, since a tab drag changes nothing before its drop.
    if ((key_pressed(ImGuiKey_Escape) && no_modifiers()) || !view.viewer->window_focused ||
        !layout.holds(drag.panel) || (!down && !released)) {
        rec.drag.reset();
        return;
    }
    const Point at = pointer();
    // ImGui marks an absent mouse with -FLT_MAX, which is a finite number, so the finiteness tests
    // alone would let it pass.
    const bool known = ImGui::IsMousePosValid() && std::isfinite(at.x) && std::isfinite(at.y);
    const model::PanelCaps caps = caps_of(view, drag.panel);
    const bool dragged_floats = floats(layout, drag.panel);
    if (!released) {
        // Nothing to show until the pointer really moved.
        if (known && std::hypot(at.x - drag.press.x, at.y - drag.press.y) >= kMinDragDistance) {
            paint_preview(view, model::drop_outcome(view.targets, drag, at, caps.floatable,
                                                    dragged_floats, view.screen));
        }
        return;
    }
    // Cleared before the checks that follow, so a release ends the drag whether or not it leads to
    // a drop.
    rec.drag.reset();
    if (!known || std::hypot(at.x - drag.press.x, at.y - drag.press.y) < kMinDragDistance)
        return;
    // The same call with the same kind of arguments as the preview, so the drop lands where the
    // preview showed it.
    const model::DropOutcome outcome =
        model::drop_outcome(view.targets, drag, at, caps.floatable, dragged_floats, view.screen);
    if (!outcome.action)
        return;
    // Only drops the layout would accept are offered, so a drag never ends in a refusal.
    model::Layout trial = layout;
    const model::PanelPolicy policy = [&](PanelId p) { return caps_of(view, p); };
    // The action is tried on the copy, which is then thrown away; only the action itself goes to
    // the caller.
    if (trial.apply_checked(*outcome.action, policy))
        view.actions.push_back(*outcome.action);
}

}  // namespace

std::vector<DockAction> show_dock_area(ImGuiID area, const model::Layout& layout,
                                       const DockStyle& style, const DockViewer& viewer) {
    AreaRecords& rec = records()[area];
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    const Box box{origin.x, origin.y, origin.x + room.x, origin.y + room.y};
    // Checked before anything is drawn, because the code below relies on the title callback and
    // the limits. A tab drag is dropped too, so it can't resume once the input is valid again.
    if (!layout.validate() || !style.sound() || !model::sound(box) || !viewer.title ||
        viewer.limits == nullptr) {
        rec.drag.reset();
        return {};
    }
    DockView view;
    view.id = area;
    view.style = &style;
    view.viewer = &viewer;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    view.screen = Box{0, 0, display.x, display.y};

    // All groups are gathered before the first one is drawn, docked ones first and then the
    // floating windows in layout order.
    collect_groups(layout.root.get(), view.groups);
    for (const model::Floating& window : layout.floating)
        view.groups.push_back(window.panels);
    // What shows between the groups: the gutters of the splitters.
    ImGui::GetWindowDrawList()->AddRectFilled(origin, bottom_right(box), colour(style.separator));
    if (layout.root) {
        std::vector<bool> path;
        draw_tree(view, *layout.root, box, path);
    }
    if (model::sound(view.screen)) {
        for (const model::Floating* window : floating_order(view, layout))
            floating_window(view, *window);
    }
    window_drag(view, layout, rec);
    panel_drag_step(view, layout, rec);
    rec.owned = std::move(view.owned);
    // The actions are a member of the view, not a local variable of their own, so without the move
    // they would be copied.
    return std::move(view.actions);
}

}  // namespace folionix::ui::docking
