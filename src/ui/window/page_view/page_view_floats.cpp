#include "ui/window/page_view/page_view_floats.hpp"

#include <string>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/frame/floating_look.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/bars/camera_bar.hpp"

namespace folionix::ui::canvas {
namespace {

// The shadow reaches past the frame; the window keeps this much room for it on every side.
constexpr float kShadowRoom = 20;
// The toolkit has no blur: the shadow is built of nested layers fading outwards.
constexpr int kShadowLayers = 4;

ImU32 floating_colour(theme::Color c) {
    return theme::packed(c);
}

void paint_floating_frame(ImDrawList& painter, const frame::FloatingLook& look, ImVec2 min,
                          ImVec2 max) {
    const float layer_alpha = static_cast<float>(look.shadow.a) / kShadowLayers;
    for (int i = kShadowLayers; i >= 1; --i) {
        const float grow = look.shadow_spread + look.shadow_blur * 0.5f * i / kShadowLayers;
        theme::Color c = look.shadow;
        c.a = static_cast<std::uint8_t>(layer_alpha);
        painter.AddRectFilled(ImVec2(min.x + look.shadow_x - grow / 2, min.y + look.shadow_y - grow / 2),
                              ImVec2(max.x + look.shadow_x + grow / 2, max.y + look.shadow_y + grow / 2),
                              floating_colour(c), look.radius + grow / 2);
    }
    painter.AddRectFilled(min, max, floating_colour(look.fill), look.radius);
    painter.AddRect(min, max, floating_colour(look.stroke), look.radius, 0, look.stroke_width);
}

constexpr const char* kToolPaletteId = "##tool-palette";
// Room kept between the tool palette and a frame beside it.
constexpr float kPaletteGap = 12;

// The palette as last drawn, without its shadow room; none while it is hidden.
const ImGuiWindow* drawn_palette() {
    const ImGuiWindow* palette = ImGui::FindWindowByName(kToolPaletteId);
    return palette != nullptr && palette->WasActive ? palette : nullptr;
}

// The palette's right edge as last drawn; the view's left edge while it is hidden.
float last_palette_right(const ScreenRect& view) {
    const ImGuiWindow* palette = drawn_palette();
    if (palette == nullptr) return view.min.x;
    return palette->Pos.x + palette->Size.x - kShadowRoom;
}

// A right-aligned frame too wide for the room beside the palette (a narrow view) starts right of
// the palette instead, so the two never overlap. When it would then reach past the view's right
// edge (over the panel docked there), it goes below the palette, at the palette's left edge.
frame::FloatingPlace clear_of_palette(frame::FloatingPlace place, const char* id,
                                      const ScreenRect& view) {
    const ImGuiWindow* self = ImGui::FindWindowByName(id);
    if (place.pivot_x <= 0 || self == nullptr) return place;
    const float width = self->Size.x - 2 * kShadowRoom;
    const float least_left = last_palette_right(view) + kPaletteGap;
    if (place.x - width >= least_left) return place;
    const ImGuiWindow* palette = drawn_palette();
    if (least_left + width > place.x && palette != nullptr) {
        place.x = palette->Pos.x + kShadowRoom;
        place.y = palette->Pos.y + palette->Size.y - kShadowRoom + kPaletteGap;
    } else {
        place.x = least_left;
    }
    place.pivot_x = 0;
    return place;
}

// A frame of the given kind at its place in the view, holding what `body` draws. Gives the
// frame's screen rectangle as drawn.
template <typename Body>
ImRect floating_frame(frame::FloatingKind kind, const char* id, const ScreenRect& view,
                      Body&& body) {
    const frame::FloatingLook look = frame::floating_look(kind, theme::palette());
    frame::FloatingPlace place =
        frame::floating_place(kind, view.min.x, view.min.y, view.max.x, view.max.y);
    if (kind != frame::FloatingKind::ToolPalette) place = clear_of_palette(place, id, view);
    // The window is larger than the frame by the shadow's room, so the shadow is not clipped.
    const ImVec2 pivot(place.pivot_x, place.pivot_y);
    ImGui::SetNextWindowPos(ImVec2(place.x + (place.pivot_x > 0 ? kShadowRoom : -kShadowRoom),
                                   place.y - kShadowRoom),
                            ImGuiCond_Always, pivot);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding,
                        ImVec2(kShadowRoom + look.margin_left, kShadowRoom + look.margin_top));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    ImRect drawn;
    if (widgets::begin_window(id, nullptr, flags)) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        painter.ChannelsSplit(2);
        painter.ChannelsSetCurrent(1);
        if (look.item_spacing >= 0)
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                                ImVec2(look.item_spacing, look.item_spacing));
        const ImVec2 start = ImGui::GetCursorScreenPos();
        body();
        if (look.item_spacing >= 0)
            ImGui::PopStyleVar();
        // The frame follows the content just drawn, so it fits from the first frame on.
        const ImVec2 end = ImGui::GetCurrentWindow()->DC.CursorMaxPos;
        const ImVec2 min(start.x - look.margin_left, start.y - look.margin_top);
        const ImVec2 max(end.x + look.margin_right, end.y + look.margin_bottom);
        ImGui::Dummy(ImVec2(0, look.margin_bottom + kShadowRoom - ImGui::GetStyle().ItemSpacing.y));
        painter.ChannelsSetCurrent(0);
        painter.PushClipRectFullScreen();
        paint_floating_frame(painter, look, min, max);
        painter.PopClipRect();
        painter.ChannelsMerge();
        drawn = ImRect(min, max);
    }
    widgets::end_window();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    return drawn;
}

}  // namespace

void tool_palette_content(App& app, const theme::Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    ImGui::BeginGroup();
    if (app.view_menus.tool_strip)
        app.view_menus.tool_strip(app, palette);
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

float tool_palette_step(App& app, settings::WorkspaceMode mode, const ScreenRect& view) {
    if (!frame::shows_tool_palette(static_cast<std::uint8_t>(mode)))
        return view.min.x;
    const theme::Palette palette = theme::palette();
    const ImRect drawn = floating_frame(frame::FloatingKind::ToolPalette, kToolPaletteId, view,
                                        [&] { tool_palette_content(app, palette); });
    return drawn.Max.x > drawn.Min.x ? drawn.Max.x : view.min.x;
}

std::optional<ScreenRect> tool_palette_frame() {
    const ImGuiWindow* palette = drawn_palette();
    if (palette == nullptr) return std::nullopt;
    return ScreenRect{{palette->Pos.x + kShadowRoom, palette->Pos.y + kShadowRoom},
                      {palette->Pos.x + palette->Size.x - kShadowRoom,
                       palette->Pos.y + palette->Size.y - kShadowRoom}};
}

void keep_palette_over_editors(std::uint64_t document_id) {
    ImGuiWindow* palette = ImGui::FindWindowByName(kToolPaletteId);
    if (palette == nullptr || !palette->Active) return;
    for (const char* editor : {"##edit-text-line-{}", "##paragraph-format-{}", "##added-text-{}",
                               "##landing-paragraph-{}"}) {
        const std::string name = fmt::format(fmt::runtime(editor), document_id);
        ImGuiWindow* window = ImGui::FindWindowByName(name.c_str());
        if (window == nullptr || !window->Active) continue;
        if (ImGui::FindWindowDisplayIndex(window) > ImGui::FindWindowDisplayIndex(palette))
            ImGui::BringWindowToDisplayBehind(window, palette);
    }
}

void cleanup_panel_step(DocumentTab& tab, bool allowed, const ScreenRect& view) {
    const std::string id = fmt::format("##cleanup-panel-{}", tab.document_id);
    // The room between the palette and the panel's right edge: a bar wider than that in one row
    // breaks into two. Its one-row width is kept in the panel window's own toolkit storage.
    const frame::FloatingPlace right = frame::floating_place(
        frame::FloatingKind::CleanUpPanel, view.min.x, view.min.y, view.max.x, view.max.y);
    const float room = right.x - (last_palette_right(view) + kPaletteGap);
    floating_frame(frame::FloatingKind::CleanUpPanel, id.c_str(), view, [&] {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGuiStorage& storage = *ImGui::GetStateStorage();
        const ImGuiID one_row_key = ImGui::GetID("one-row-width");
        const bool two_rows = storage.GetFloat(one_row_key, 0) > room;
        const float start = ImGui::GetCursorScreenPos().x;
        bars::camera_page_bar(tab, allowed, two_rows);
        if (!two_rows) {
            storage.SetFloat(one_row_key, ImGui::GetCurrentWindow()->DC.CursorMaxPos.x - start);
        }
    });
}

}  // namespace folionix::ui::canvas
