/*
 * Draws the window's own buttons, border and resize zones, and turns pointer input on them into
 * requests for the window. The requests live in app.window_frame for one frame: begin_window_frame
 * clears them, the buttons, title area and resize strips set them, and end_window_frame copies
 * them to the commands, so it has to run last. Nothing here changes the window directly; the
 * maximised and full-screen states are read from the frame's input. The window's title text is
 * chosen here as well.
 */
#include "ui/window/frame/window_chrome.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/frame/resize_zones.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/app.hpp"
#include "ui/window/frame/window_layout.hpp"

namespace folionix::ui::chrome {

namespace {

// Layout, pointer area and painted disc all derive from this side, so they change together; the
// glyph offsets and the focus ring's radius are fixed numbers and don't follow it.
constexpr float chrome_button_side = 24;
constexpr float chrome_button_gap = 6;

// The draw list blends straight alpha, so a premultiplied colour has to be converted before
// packing or it would come out too dark.
ImU32 straight_packed(theme::Color premultiplied) {
    return theme::packed(frame::straight(premultiplied));
}

// A glyph point: the centre plus an offset, on a pixel centre so the thin lines stay crisp.
ImVec2 glyph_point(ImVec2 c, float a, float b) {
    // For example, a centre of 100.3 with offset -4 gives 96.3, rounded to 96 and placed at 96.5.
    return ImVec2(std::round(c.x + a) + 0.5f, std::round(c.y + b) + 0.5f);
}

void paint_glyph(ImDrawList& painter, ImVec2 c, frame::WindowButton button, bool maximised,
                 ImU32 colour) {
    constexpr float w = 1.25f;
    const auto line = [&](float a0, float b0, float a1, float b1) {
        painter.AddLine(glyph_point(c, a0, b0), glyph_point(c, a1, b1), colour, w);
    };
    switch (button) {
        case frame::WindowButton::Minimize:
            line(-4, 3, 3, 3);
            break;
        case frame::WindowButton::MaximizeOrRestore:
            if (!maximised) {
                painter.AddRect(glyph_point(c, -4, -4), glyph_point(c, 3, 3), colour, 1, 0, w);
            } else {
                // Restore shows two overlapping squares: this is the front one, whole. The four
                // lines after it trace only the part of the back square that sticks out, from (-2,
                // -2) up, right, down and back to (2, 2).
                painter.AddRect(glyph_point(c, -4, -2), glyph_point(c, 2, 4), colour, 1, 0, w);
                line(-2, -2, -2, -4);
                line(-2, -4, 4, -4);
                line(4, -4, 4, 2);
                line(4, 2, 2, 2);
            }
            break;
        case frame::WindowButton::Close:
            line(-4, -4, 3, 3);
            line(3, -4, -4, 3);
            break;
    }
}

void act_on(App& app, frame::WindowButton button) {
    switch (button) {
        case frame::WindowButton::Minimize: app.window_frame.minimise = true; break;
        case frame::WindowButton::MaximizeOrRestore:
            // Stores the state wanted, not a toggle: false asks for a restore, while an empty
            // value means nothing was asked.
            app.window_frame.maximise = !app.window_frame.maximised;
            break;
        // Through the window's close request, so unsaved documents still get their prompt.
        case frame::WindowButton::Close: app.window_frame.close = true; break;
    }
}

// Builds the button from ImGui's internal item calls, because it paints its own disc and glyph.
// Returns true in the frame it is pressed, by the pointer, the keyboard or the automation driver.
bool window_button(App& app, frame::WindowButton button) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(fmt::format("##window_button{}", static_cast<int>(button)).c_str());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + chrome_button_side, pos.y + chrome_button_side));
    // Keyboard focus goes to the next item submitted, so this has to come before ItemAdd.
    if (widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    ImGui::ItemSize(rect);
    // A clipped button ends here: it is neither painted nor recorded, and a driver click on it
    // isn't looked at.
    if (!ImGui::ItemAdd(rect, id)) return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    const std::string name(
        i18n::tr(frame::window_button_name(button, app.window_frame.maximised)));

    const theme::Palette p = theme::palette();
    ImDrawList& painter = *window->DrawList;
    const ImVec2 c((rect.Min.x + rect.Max.x) / 2, (rect.Min.y + rect.Max.y) / 2);
    const theme::Color disc = frame::scaled(p.text, frame::window_button_fill_factor(held, hovered));
    painter.AddCircleFilled(c, chrome_button_side / 2, straight_packed(disc), 32);
    // The ring shows only while ImGui highlights keyboard navigation, so a mouse click alone
    // doesn't leave one. At radius 11.5 and 1 thick it ends at 12, the edge of the 24-point
    // button.
    if (ImGui::IsItemFocused() && !GImGui->NavDisableHighlight) {
        painter.AddCircle(c, 11.5f, theme::packed(p.accent), 32, 1);
    }
    paint_glyph(painter, c, button, app.window_frame.maximised, theme::packed(p.text));
    if (hovered && GImGui->HoveredIdTimer >= theme::tooltip_delay_seconds) {
        widgets::tooltip(name);
    }

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = name;
    // Behind an open dialog the buttons can't be reached, so the registry doesn't offer them.
    node.disabled = ImGui::GetTopMostPopupModal() != nullptr;
    node.clickable = !node.disabled;
    node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return widgets::driver_clicked(id) || pressed;
}

ImGuiMouseCursor cursor_of(frame::ResizeEdge edge) {
    switch (edge) {
        case frame::ResizeEdge::North:
        case frame::ResizeEdge::South: return ImGuiMouseCursor_ResizeNS;
        case frame::ResizeEdge::East:
        case frame::ResizeEdge::West: return ImGuiMouseCursor_ResizeEW;
        case frame::ResizeEdge::NorthEast:
        case frame::ResizeEdge::SouthWest: return ImGuiMouseCursor_ResizeNESW;
        case frame::ResizeEdge::NorthWest:
        case frame::ResizeEdge::SouthEast: return ImGuiMouseCursor_ResizeNWSE;
    }
    return ImGuiMouseCursor_Arrow;
}

// Gives the press point and the present pointer position, both absolute rather than a change since
// last frame. An edge means a resize, no edge a move.
frame::FrameDragStep drag_step(std::optional<frame::ResizeEdge> edge) {
    const ImGuiIO& io = ImGui::GetIO();
    return {edge, io.MouseClickedPos[0].x, io.MouseClickedPos[0].y, io.MousePos.x, io.MousePos.y};
}

// One strip of zones along an edge, as a window of its own above the frame so that the zones, not
// the widgets under them, take the pointer there.
void zone_strip(App& app, const char* id, const ImRect& strip,
                const std::array<frame::ResizeZone, 12>& zones, std::initializer_list<int> members) {
    // A window no taller than twice the edge thickness leaves the side strips no height.
    if (strip.GetWidth() <= 0 || strip.GetHeight() <= 0) return;
    ImGui::SetNextWindowPos(strip.Min);
    ImGui::SetNextWindowSize(strip.GetSize());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The style's usual minimum size could make the thin strip larger than asked, covering widgets
    // beside it.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin(id, nullptr, flags)) {
        // Repeated each frame, since windows opened or focused later would otherwise end up above
        // the strip.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        for (int k : members) {
            const frame::ResizeZone& zone = zones[static_cast<std::size_t>(k)];
            if (zone.rect.empty()) continue;
            ImGui::SetCursorScreenPos(ImVec2(zone.rect.left, zone.rect.top));
            const ImGuiID zone_id = ImGui::GetID(fmt::format("edge{}", k).c_str());
            const ImRect r(zone.rect.left, zone.rect.top, zone.rect.right, zone.rect.bottom);
            ImGui::ItemSize(r);
            if (!ImGui::ItemAdd(r, zone_id)) continue;
            bool hovered = false, held = false;
            ImGui::ButtonBehavior(r, zone_id, &hovered, &held);
            // Held counts too, so the cursor stays when a drag takes the pointer out of the thin
            // zone.
            if (hovered || held) ImGui::SetMouseCursor(cursor_of(zone.edge));
            // Only a drag resizes: a plain click on the edge does nothing.
            if (held && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0)) {
                app.window_frame.drag = drag_step(zone.edge);
            }
        }
    }
    // ImGui needs End after Begin even when Begin returned false.
    ImGui::End();
    ImGui::PopStyleVar(3);
}

}  // namespace

bool draws_own_frame(const App& app) {
    // Either full-screen flag is enough: one is what the window reported for this frame, the other
    // the app's own.
    return app.custom_frame && !app.settings.system_title_bar && !app.window_frame.full_screen &&
           !app.full_screen;
}

void begin_window_frame(App& app, const FrameInput& input) {
    frame::WindowFrameState& state = app.window_frame;
    // A state the input doesn't report counts as false. The move_armed flag is deliberately absent
    // from the resets below, as a title drag spans many frames.
    state.maximised = input.window_maximised.value_or(false);
    state.full_screen = input.window_full_screen.value_or(false);
    state.minimise = false;
    state.maximise.reset();
    state.close = false;
    state.drag.reset();
}

void window_buttons(App& app, std::span<const frame::WindowButton> buttons) {
    bool first = true;
    for (frame::WindowButton button : buttons) {
        // The gap goes between buttons only: three take 3 * 24 + 2 * 6 = 84 points.
        if (!first) ImGui::SameLine(0, chrome_button_gap);
        first = false;
        if (window_button(app, button)) act_on(app, button);
    }
}

void title_area_drag(App& app) {
    frame::WindowFrameState& state = app.window_frame;
    // The row moves the window under the system's title bar too; a full-screen window stays.
    if (app.full_screen || state.full_screen) {
        state.move_armed = false;
        return;
    }
    // The item checks know only what has been submitted so far, so the row's tabs and buttons must
    // be drawn before this runs.
    const bool empty_under_pointer = ImGui::IsWindowHovered() && !ImGui::IsAnyItemHovered() &&
                                     !ImGui::IsAnyItemActive();
    if (empty_under_pointer && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        state.maximise = !state.maximised;
        // The second press of a double click is also a click; disarming and returning keeps it
        // from starting a move.
        state.move_armed = false;
        return;
    }
    // Only the press has to be on the empty part. Once armed, the move goes on wherever the
    // pointer goes, until the button is released.
    if (empty_under_pointer && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) state.move_armed = true;
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) state.move_armed = false;
    // A maximised window stays where it is; moving it would leave the maximised state behind.
    if (state.move_armed && !state.maximised &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        state.drag = drag_step(std::nullopt);
    }
}

void resize_grips(App& app) {
    if (!draws_own_frame(app) || app.window_frame.maximised) return;
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    const float x0 = 0, y0 = 0, x1 = size.x, y1 = size.y;
    const auto zones = frame::resize_zones(x0, y0, x1, y1);
    constexpr float t = frame::resize_edge_thickness;
    // The top and bottom strips take the full width, corners included; the side strips start and
    // end one thickness further in, so they don't overlap. The lists are indices into zones, and
    // together the four use each of the twelve once.
    zone_strip(app, "##resize_top", ImRect(x0, y0, x1, y0 + t), zones, {0, 2, 8});
    zone_strip(app, "##resize_bottom", ImRect(x0, y1 - t, x1, y1), zones, {4, 6, 9});
    zone_strip(app, "##resize_left", ImRect(x0, y0 + t, x0 + t, y1 - t), zones, {1, 10, 5});
    zone_strip(app, "##resize_right", ImRect(x1 - t, y0 + t, x1, y1 - t), zones, {3, 11, 7});
    const theme::Color border = frame::window_border_colour(theme::palette().dark);
    // The half-point inset centres the 1-point line inside the window; on the edge itself, half of
    // it would be cut off.
    ImGui::GetForegroundDrawList()->AddRect(ImVec2(x0 + 0.5f, y0 + 0.5f),
                                            ImVec2(x1 - 0.5f, y1 - 0.5f), theme::packed(border),
                                            0, 0, 1);
}

void end_window_frame(App& app, WindowCommands& commands) {
    frame::WindowFrameState& state = app.window_frame;
    if (state.minimise) commands.minimise = true;
    // Tests whether a request exists, not its value, so a restore (false) is passed on too.
    if (state.maximise) commands.maximised = state.maximise;
    if (state.close) commands.close = true;
    if (state.drag) {
        commands.frame_drag = state.drag;
        commands.repaint = true;  // the window follows the pointer frame by frame
    }
}

}  // namespace folionix::ui::chrome

namespace folionix::ui {

std::string window_title_for(const App& app) {
    if (app.view() == ViewKind::Tab) {
        // Relies on active_tab being set whenever the view is Tab. A tab without a title falls
        // through to the bare program name.
        if (auto title = app.tab_title(*app.active_tab)) return fmt::format("{} — Quib Pro", *title);
        return "Quib Pro";
    }
    if (app.combine.open && app.combine.active) {
        return fmt::format("{} — Quib Pro", i18n::tr("Combine files"));
    }
    return "Quib Pro";
}

}  // namespace folionix::ui
