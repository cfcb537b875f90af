/*
 * Draws the strip above the page grid and turns clicks in it into requests. The text and the
 * buttons work from the same selection; rotate, delete and move clicks fill the caller's `action`,
 * while zoom and Done write straight to the tab. Items are laid out from both ends, first from the
 * left edge and then from a start worked back from the right. The height is returned so that the
 * caller can place what comes below.
 */
#include "ui/window/page_grid_header.hpp"

#include <imgui.h>

#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/canvas/grid_frame.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/icon_button.hpp"
#include "ui/window/page_grid_buttons.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float header_button = 30;
constexpr float header_margin_x = 16;
constexpr float header_margin_y = 8;
constexpr float grid_zoom_step = 1.25f;

// `current_page` counts from zero, so index 0 of 5 pages reads "Page 1 of 5". Once pages are
// selected their number replaces the position, in the plural form of the current language.
std::string where_text(const DocumentTab& tab) {
    const std::size_t selected = tab.page_selection.size();
    if (selected == 0) {
        return i18n::fill_placeholders(i18n::tr("Page {p} of {n}"),
                                       {{"p", fmt::format("{}", tab.current_page + 1)},
                                        {"n", fmt::format("{}", tab.page_count)}});
    }
    return i18n::fill_placeholders(
        i18n::tr_plural(i18n::current_language(), selected, "1 page selected", "{n} pages selected"),
        {{"n", fmt::format("{}", selected)}});
}

}  // namespace

float page_grid_header(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                       const ScreenRect& area, bool interactive, bool may_organize,
                       std::optional<PageGridAction>& action) {
    const theme::Palette p = theme::palette();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 top(area.min.x, area.min.y);
    draw->AddRectFilled(top, ImVec2(area.max.x, area.min.y + grid_header_height),
                        theme::packed(p.panel_bg));
    // Half a point above the bottom edge, which keeps the line within the height that is returned.
    draw->AddLine(ImVec2(area.min.x, area.min.y + grid_header_height - 0.5f),
                  ImVec2(area.max.x, area.min.y + grid_header_height - 0.5f),
                  theme::packed(p.separator));
    // `front` and `back` below need at least one entry, so this list must hold a page even when
    // nothing is selected; the current page is passed along for that case.
    const std::vector<std::uint64_t> selection = grid_selection_list(tab.page_selection, tab.current_page);
    const std::uint64_t first = selection.front();
    const std::uint64_t last = selection.back();
    const bool act = interactive && may_organize && !pages.empty();

    const std::string where = where_text(tab);
    const float text_y = area.min.y + (grid_header_height - ImGui::GetTextLineHeight()) / 2;
    ImGui::SetCursorScreenPos(ImVec2(area.min.x + header_margin_x, text_y));
    ImGui::TextUnformatted(where.c_str());

    // The selection's actions after the text; the zoom and Done at the right end.
    const float button_y = area.min.y + header_margin_y;
    // A fixed distance rather than the measured text, so the buttons stay put when the text
    // changes from a page number to a count.
    ImGui::SetCursorScreenPos(ImVec2(area.min.x + header_margin_x + 180, button_y));
    ImGui::PushID("grid-header");
    widgets::gated(act, [&] {
        if (icons::icon_button("rotate-ccw-selection", "rotate-ccw", header_button,
                               i18n::tr("Rotate counterclockwise"))) {
            action = RotatePages{selection, -90};
        }
        ImGui::SameLine();
        if (icons::icon_button("rotate-cw-selection", "rotate-cw", header_button,
                               i18n::tr("Rotate clockwise"))) {
            action = RotatePages{selection, 90};
        }
        ImGui::SameLine();
        // A document must keep at least one page: with 5 pages a list of 4 can be deleted, a list
        // of 5 cannot. This gate sits inside the outer one, so both conditions have to hold.
        widgets::gated(selection.size() < tab.page_count, [&] {
            if (icons::icon_button("delete-selection", "trash-2", header_button,
                                   i18n::tr("Delete pages"))) {
                action = DeletePages{selection};
            }
        });
        ImGui::SameLine();
    });
    move_pages_buttons(act, first, last, tab.page_count, selection, action);

    const float right = area.max.x - header_margin_x;
    const std::string_view done = i18n::tr("Done");
    const float done_width = ImGui::CalcTextSize(done.data(), done.data() + done.size()).x + 24;
    // Room for the zoom buttons is 2 * (30 + 4) + 8 = 76 points left of the pill, which covers
    // their 30 + 4 + 30 + 8.
    ImGui::SetCursorScreenPos(ImVec2(right - done_width - 2 * (header_button + 4) - 8, button_y));
    // The button comes first in the condition so that it is drawn even when the view is not
    // interactive; only its click is then ignored.
    if (icons::icon_button("grid-zoom-out", "zoom-out", header_button, i18n::tr("Smaller pages")) &&
        interactive) {
        // From zoom 1 a step gives 0.8, and a step back up returns to 1, unless a limit cuts it
        // short. The result is left as a request; `grid_zoom` itself is not changed here.
        tab.grid_zoom_request = std::max(tab.grid_zoom / grid_zoom_step, grid_zoom_min);
    }
    ImGui::SameLine(0, 4);
    if (icons::icon_button("grid-zoom-in", "zoom-in", header_button, i18n::tr("Larger pages")) &&
        interactive) {
        tab.grid_zoom_request = std::min(tab.grid_zoom * grid_zoom_step, grid_zoom_max);
    }
    ImGui::SameLine(0, 8);
    if (widgets::gated_pill_button(interactive, done, true)) tab.organize_view = false;
    ImGui::PopID();
    return grid_header_height;
}

}  // namespace folionix::ui::canvas
