/*
 * Draws one insertion badge as a hand-built ImGui item and reports its click. The identifier and
 * the clipped hit square come first, then ImGui's button logic, whose hover result picks the
 * colours, the guide line and the tooltip; the record for the driver closes the call.
 */
#include "ui/window/page_grid/page_grid_gap.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <utility>

#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float plus_half = 4;
constexpr float plus_width = 1.5f;
constexpr float guide_width = 3;

}  // namespace

bool insertion_gap(std::uint64_t index, ScreenPoint centre, float guide_height,
                   std::string_view label, const theme::Palette& palette) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The pair ("org-gap", index) keeps hover and click state with its gap across frames.
    ImGui::PushID("org-gap");
    // The mask keeps the value within a non-negative int.
    const ImGuiID id = window->GetID(static_cast<int>(index & 0x7fffffff));
    ImGui::PopID();
    ImRect hit(ImVec2(centre.x - gap_hit_half, centre.y - gap_hit_half),
               ImVec2(centre.x + gap_hit_half, centre.y + gap_hit_half));
    // Only the visible part of the square reacts.
    hit.ClipWithFull(window->ClipRect);
    // A gap scrolled out of view stops here: nothing is drawn or recorded, and no click is
    // reported.
    if (hit.GetWidth() <= 0 || hit.GetHeight() <= 0 || !ImGui::ItemAdd(hit, id)) return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(hit, id, &hovered, &held);

    ImDrawList* draw = window->DrawList;
    // Drawing uses the unclipped centre, so a badge half out of view is cut off, not shifted.
    const ImVec2 c(centre.x, centre.y);
    ImU32 sign = theme::packed(palette.text_secondary);
    if (hovered) {
        const ImU32 accent = theme::packed(palette.accent);
        // Drawn before the badge, which covers its middle; a height of 100 around y 200 runs from
        // 150 to 250.
        draw->AddLine(ImVec2(c.x, c.y - guide_height / 2), ImVec2(c.x, c.y + guide_height / 2),
                      accent, guide_width);
        draw->AddCircleFilled(c, gap_badge_radius, accent, 20);
        draw->AddCircle(c, gap_badge_radius, accent, 20, 1);
        sign = IM_COL32_WHITE;
    } else {
        draw->AddCircleFilled(c, gap_badge_radius, theme::packed(palette.panel_bg), 20);
        draw->AddCircle(c, gap_badge_radius, theme::packed(palette.border), 20, 1);
    }
    draw->AddLine(ImVec2(c.x - plus_half, c.y), ImVec2(c.x + plus_half, c.y), sign, plus_width);
    draw->AddLine(ImVec2(c.x, c.y - plus_half), ImVec2(c.x, c.y + plus_half), sign, plus_width);
    if (hovered)
        widgets::tooltip(label);

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = std::string(label);
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // The driver is asked first, so its call runs even when the button was pressed.
    return widgets::driver_clicked(id) || pressed;
}

}  // namespace folionix::ui::canvas
