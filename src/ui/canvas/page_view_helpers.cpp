/*
 * Builds small pieces of interface out of Dear ImGui calls, so each function must run inside an
 * open frame. The two area functions share one path: push the frame's style, open the window
 * through begin_area, pop that style, draw the content, then let end_area measure and close the
 * window. bar_row uses a layout group inside the current window instead. Both paths report the
 * rectangle they took in an AreaResponse.
 */
#include "ui/canvas/page_view_helpers.hpp"

#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::canvas {

namespace {

ImVec4 colour_of(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(theme::packed(c));
}

constexpr ImGuiWindowFlags kFloatingFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;

// Opens the area's window; the caller has pushed the frame's style and pops it after.
void begin_area(const FloatingArea& area) {
    // The anchor is the window's pivot: position (100, 200) with anchor (0, 1) puts a window 30
    // high at y 170 to 200.
    ImGui::SetNextWindowPos(area.position, ImGuiCond_Always, area.anchor);
    ImGui::Begin(area.id.c_str(), nullptr,
                 kFloatingFlags | (area.interactive ? 0 : ImGuiWindowFlags_NoInputs));
    if (area.foreground)
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}

// Position, size and hover are read before End, while the area is still the current window.
AreaResponse end_area() {
    AreaResponse response;
    response.min = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    response.max = ImVec2(response.min.x + size.x, response.min.y + size.y);
    // Without this flag the area would not count as hovered while another item is held active, as
    // during a drag.
    response.hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    ImGui::End();
    return response;
}

}  // namespace

AreaResponse show_chip(const FloatingArea& area, std::string_view text,
                       const theme::Palette& palette) {
    ImGui::PushStyleColor(ImGuiCol_WindowBg, colour_of(palette.popup_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, colour_of(palette.border));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kChipMarginX, kChipMarginY));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, kChipRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, kChipOutline);
    // The tiny minimum lets the window shrink to a short label.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    begin_area(area);
    // Begin has already used these values, so they go before the content is drawn and nothing
    // nested inherits them. The counts must match the pushes above: four variables, three colours.
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(3);
    ImGui::PushStyleColor(ImGuiCol_Text, colour_of(palette.text));
    widgets::label(text);
    ImGui::PopStyleColor();
    return end_area();
}

AreaResponse show_popup_area(const FloatingArea& area, const std::function<void()>& content) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The area is a plain window, which ImGui fills with WindowBg, so the popup fill is passed in
    // under that name.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, style.Colors[ImGuiCol_PopupBg]);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMenuMargin, kMenuMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, style.PopupBorderSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    begin_area(area);
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor();
    if (content)
        content();
    return end_area();
}

bool no_pages_message() {
    widgets::label(i18n::tr("This document has no pages."));
    return ImGui::IsItemHovered();
}

AreaResponse bar_row(const std::function<void()>& content) {
    AreaResponse response;
    const float width = ImGui::GetContentRegionAvail().x;
    const float height = ImGui::GetFrameHeight();
    response.min = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    // Text items sit on the controls' centre line.
    ImGui::AlignTextToFramePadding();
    if (content)
        content();
    ImGui::EndGroup();
    const ImVec2 end = ImGui::GetItemRectMax();
    // The row is at least the available width and one frame high, and grows with its content: 400
    // available and content ending 450 from the left gives 450.
    response.max = ImVec2(response.min.x + std::max(width, end.x - response.min.x),
                          response.min.y + std::max(height, end.y - response.min.y));
    // After EndGroup the last item is the group, so this tests the content's rectangle, which can
    // be narrower than min to max.
    response.hovered = ImGui::IsItemHovered();
    return response;
}

}  // namespace folionix::ui::canvas
