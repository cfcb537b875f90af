#include "ui/window/page_grid/page_grid_header.hpp"

#include <imgui.h>

#include <string>

#include "i18n/lookup.hpp"
#include "ui/canvas/grid_frame.hpp"
#include "ui/canvas/organize_controls.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/page_grid/page_grid_buttons.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/page_card_menu.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float header_button = 30;
constexpr float header_margin_x = 16;
constexpr float header_margin_y = 8;
constexpr float header_spacing = 4;
constexpr float scale_button_width = 44;
constexpr float save_gap = 8;
constexpr float status_width = 150;

// A control greyed out by its owner's flag still explains itself while hovered.
void tooltip_even_disabled(std::string_view text) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        widgets::tooltip(text);
    }
}

// The percentage between the two size buttons; a click asks for the first size again.
bool scale_button(float scale, const theme::Palette& p) {
    const std::string shown = organize_scale_label(scale);
    const std::string name(i18n::tr("Reset page size"));
    const std::string label = shown + "##reset-page-size";
    ImGui::PushFont(theme::font(theme::FontFamily::Medium, 12));
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(p.text_secondary));
    const ImGuiID id = ImGui::GetID(label.c_str());
    bool pressed = ImGui::Button(label.c_str(), ImVec2(scale_button_width, header_button));
    ImGui::PopStyleColor();
    ImGui::PopFont();
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = name;
    node.clickable = node.focusable = true;
    node.disabled = widgets::item_disabled();
    const bool disabled = node.disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    pressed = pressed || (widgets::driver_clicked(id) && !disabled);
    tooltip_even_disabled(name);
    return pressed;
}

}  // namespace

void organize_view_controls(DocumentTab& tab, float right, float top, bool interactive,
                            bool has_changes) {
    const theme::Palette p = theme::palette();
    const std::string close_label(i18n::tr("Close"));
    const std::string_view save_label = i18n::tr("Save pages");
    const float close_width =
        chrome::icon_text_button_width(close_label);
    const float save_width = widgets::pill_width(save_label);
    // Laid out from the right edge leftwards: Close, Save pages, a gap, then the size controls.
    float x = right - close_width;
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    if (chrome::icon_text_button("organize-close", "x", close_label, header_button) && interactive) {
        tab.organize_view = false;
    }
    tooltip_even_disabled(i18n::tr("Back to the document"));

    x -= header_spacing + save_width;
    ImGui::SetCursorScreenPos(ImVec2(x, top + (header_button - widgets::pill_height) / 2));
    if (save_pages_button(interactive && has_changes)) {
        // Saving the pages as one PDF is Save As under a name the user picks.
        tab.pending_action = PendingAction{menus::run_command_action, 0, "file.save_as"};
    }
    tooltip_even_disabled(
        i18n::tr(has_changes ? "Save these pages as one PDF" : "No changes to save"));

    x -= save_gap + header_button;
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    if (larger_pages_button(interactive && can_enlarge_pages(tab.grid_zoom)))
        tab.grid_zoom_request = tab.grid_zoom * organize_scale_step;
    x -= header_spacing + scale_button_width;
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    widgets::enabled_group(interactive, [&] {
        if (scale_button(tab.grid_zoom, p)) tab.grid_zoom_request = organize_scale_reset;
    });
    x -= header_spacing + header_button;
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    if (smaller_pages_button(interactive && can_shrink_pages(tab.grid_zoom)))
        tab.grid_zoom_request = tab.grid_zoom / organize_scale_step;
}


float organize_header(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                      const ScreenRect& area, bool interactive, bool may_organize,
                      bool has_changes, std::optional<PageGridAction>& action) {
    const theme::Palette p = theme::palette();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 top(area.min.x, area.min.y);
    draw->AddRectFilled(top, ImVec2(area.max.x, area.min.y + grid_header_height),
                        theme::packed(p.panel_bg));
    draw->AddLine(ImVec2(area.min.x, area.min.y + grid_header_height - 0.5f),
                  ImVec2(area.max.x, area.min.y + grid_header_height - 0.5f),
                  theme::packed(p.separator));
    const std::vector<std::uint64_t> selection = grid_selection_list(tab.page_selection, tab.current_page);
    const std::uint64_t first = selection.front();
    const std::uint64_t last = selection.back();
    const bool act = interactive && may_organize && !pages.empty();

    const std::string where = organize_status_text(tab.current_page, tab.page_count,
                                                   tab.page_selection.size());
    // One bar row: the status text in a box of its own width, then the buttons that move the
    // selection, on the buttons' centre line; the view's own controls stand at the right.
    // Turning and deleting the selection are the organise panel's, beside the grid.
    const float button_y = area.min.y + header_margin_y;
    ImGui::SetCursorScreenPos(ImVec2(area.min.x + header_margin_x, button_y));
    ImGui::PushID("grid-header");
    bar_row([&] {
        ImGui::PushFont(theme::font(theme::FontFamily::Medium, 13));
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(p.text_secondary));
        // The row sets its text one frame padding down, as in a control one frame high: that
        // control is centred on the buttons.
        ImGui::SetCursorScreenPos(ImVec2(area.min.x + header_margin_x,
                                         button_y + (header_button - ImGui::GetFrameHeight()) / 2));
        widgets::label(where);
        ImGui::PopStyleColor();
        ImGui::PopFont();
        ImGui::SetCursorScreenPos(
            ImVec2(area.min.x + header_margin_x + status_width + header_spacing, button_y));
        move_pages_buttons(act, first, last, tab.page_count, selection, action);
    });

    organize_view_controls(tab, area.max.x - header_margin_x, button_y, interactive, has_changes);
    ImGui::PopID();
    return grid_header_height;
}

}  // namespace folionix::ui::canvas
