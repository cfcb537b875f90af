#include "ui/window/overlays/paragraph_format_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include <fmt/format.h>

#include "ui/canvas/overlays/format_bar_place.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/widgets/format_toolbar.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float format_bar_gap = 8;  // between the outline and the bar
constexpr float format_bar_padding = 6;

}  // namespace

void paragraph_format_bar(std::uint64_t document_id, EditState& editing, const ScreenRect& outline,
                          const ScreenRect& view, std::span<const ScreenRect> around) {
    // The bar's size as a row, as last drawn so, decides where it fits (stood upright it is as
    // wide as the row is high): the size of an upright bar never decides, or the two forms
    // would take turns frame by frame.
    const FormatBarPlace place = format_bar_place(outline, editing.format_row_size[0],
                                                  editing.format_row_size[1], format_bar_gap, view,
                                                  around);
    ImGui::SetNextWindowPos(ImVec2(place.corner.x, place.corner.y), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(format_bar_padding, format_bar_padding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    const std::string id = fmt::format("##paragraph-format-{}", document_id);
    if (ImGui::Begin(id.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        bool bold = editing.style.bold;
        bool italic = editing.style.italic;
        // Until an alignment is chosen the bar shows the paragraph's own, as the page sets it.
        const content::TextAlign shown = static_cast<content::TextAlign>(shown_alignment(editing));
        content::TextAlign align = shown;
        {
            // The buttons' tips go off the paragraph, not over the line being typed.
            const widgets::TipsClearOf clear({outline.min.x, outline.min.y, outline.max.x, outline.max.y});
            content::format_toolbar(bold, italic, align, place.upright);
        }
        editing.style.bold = bold;
        editing.style.italic = italic;
        if (align != shown) editing.alignment = static_cast<std::uint8_t>(align);
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        editing.format_bar = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
        // The window takes its new size a frame after its buttons change form.
        if (!place.upright && size.x > size.y) editing.format_row_size = {size.x, size.y};
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
}

bool pressed_on_format_bar(const EditState& editing) {
    const ImGuiIO& io = ImGui::GetIO();
    // Only a press takes the focus; a pointer merely resting on the bar when Enter or Tab ends
    // the typing does not.
    if (!io.MouseDown[ImGuiMouseButton_Left] && !io.MouseReleased[ImGuiMouseButton_Left]) return false;
    const ImVec2 p = io.MousePos;
    const auto inside = [&](const std::array<float, 4>& r) {
        return r[2] > r[0] && p.x >= r[0] && p.x < r[2] && p.y >= r[1] && p.y < r[3];
    };
    return inside(editing.format_bar) || inside(editing.options_area);
}

}  // namespace folionix::ui::canvas
