/*
 * Draws the month picker of a date field and returns the text of a clicked day.
 * `date_picker_popup` settles which month is shown and opens the window; `date_month_grid` then
 * runs the header, which may move that month, and works out the grid's layout from the result. The
 * shown month belongs to the caller and has to be kept between frames, or the header's steps would
 * be lost. A click travels back through the `output` pointer in `DateGridValues`.
 */
#include "ui/window/overlays/date_picker.hpp"

#include <fmt/core.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::forms {

namespace {

// A month outside 1 to 12 falls back to the first name rather than reading past the table: 3 gives
// index 2, while 0 and 13 give index 0. The context lets a language use another form of the name
// inside a full date than in the header.
std::string_view month_name(std::uint32_t month, std::string_view context) {
    const char* english = month_names[(month >= 1 && month <= 12 ? month : 1) - 1];
    return context.empty() ? i18n::tr(english) : i18n::tr_ctx(context, english);
}

// Push and pop hang on the same test, so the font stack stays balanced when the semibold face is
// not available.
void strong_text(std::string_view text) {
    ImFont* bold = theme::font(theme::FontFamily::Semibold, 13);
    if (bold != nullptr) ImGui::PushFont(bold);
    widgets::label(text);
    if (bold != nullptr) ImGui::PopFont();
}

}  // namespace

// The steps are made on a copy and written back at the end, so the title still names the old month
// in the frame of a click on the left button.
void date_picker_header(std::uint32_t& shown_month, std::int32_t& shown_year) {
    ShownMonth shown{shown_year, shown_month};
    if (widgets::small_button("‹##previous-month")) shown = previous_month(shown);
    // Asks about the item drawn last, so it has to follow its button directly.
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Previous month"));
    ImGui::SameLine();
    strong_text(fmt::format("{} {}", month_name(shown_month, {}), shown_year));
    ImGui::SameLine();
    if (widgets::small_button("›##next-month")) shown = next_month(shown);
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Next month"));
    shown_month = shown.month;
    shown_year = shown.year;
}

void date_picker_grid(const DateGridValues& values) {
    ImGui::PushID("date-grid");
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(2, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 2));
    if (ImGui::BeginTable("date-grid", 7, ImGuiTableFlags_SizingFixedSame)) {
        for (const char* weekday : weekday_headers) {
            ImGui::TableNextColumn();
            widgets::label(i18n::tr_ctx("calendar weekday", weekday));
        }
        const std::uint64_t cells = cell_count(values.first_weekday, values.days_in_month);
        // Two digits wide for every day, so 1 and 31 offer the same area to click.
        const ImVec2 cell_size(ImGui::CalcTextSize("00").x + 8, 0);
        for (std::uint64_t j = 0; j < cells; ++j) {
            ImGui::TableNextColumn();
            const std::optional<std::uint32_t> day = cell_day(j, values.first_weekday, values.days_in_month);
            // A cell without a day still takes its column, which keeps the days after it under
            // their weekdays.
            if (!day) {
                widgets::label("");
                continue;
            }
            const CalendarDate date{values.shown_year, values.shown_month, *day};
            const bool chosen = values.chosen && *values.chosen == date;
            const bool today = values.today == date;
            ImFont* bold = today ? theme::font(theme::FontFamily::Semibold, 13) : nullptr;
            if (bold != nullptr) ImGui::PushFont(bold);
            // ImGui derives the id from the whole string, so the number before "##" keeps the days
            // apart while only the number is drawn.
            const std::string label = fmt::format("{}##day", *day);
            const bool clicked = widgets::selectable(label.c_str(), chosen, 0, cell_size);
            // Popped before the tooltip, which would otherwise be bold for today's cell.
            if (bold != nullptr) ImGui::PopFont();
            if (ImGui::IsItemHovered()) {
                const std::string tip = fmt::format("{} {}, {}", month_name(values.shown_month, "calendar date"),
                                                    *day, values.shown_year);
                widgets::tooltip(tip);
            }
            if (clicked && values.output != nullptr) {
                *values.output = picked_date_text(date, values.picture);
            }
        }
        ImGui::EndTable();
    }
    // Outside the table's branch, since both variables were pushed whether or not the table
    // opened.
    ImGui::PopStyleVar(2);
    ImGui::PopID();
}

}  // namespace folionix::ui::forms

namespace folionix::ui::forms_ui {

// `cells` is a copy whose month, year, first weekday and length are overwritten here, so what the
// caller put in those four has no effect.
void date_month_grid(std::uint32_t& month, std::int32_t& year, std::string_view picker_id,
                     forms::DateGridValues cells) {
    // The header runs first, so a month change shows in the grid of the same frame.
    forms::date_picker_header(month, year);
    const forms::ShownMonth shown{year, month};
    cells.shown_month = month;
    cells.shown_year = year;
    cells.first_weekday = forms::first_weekday(shown);
    cells.days_in_month = forms::days_in_month(shown);
    // Given as a begin and end pointer because a string view need not end in a null character.
    ImGui::PushID(picker_id.data(), picker_id.data() + picker_id.size());
    forms::date_picker_grid(cells);
    ImGui::PopID();
}

}  // namespace folionix::ui::forms_ui

namespace folionix::ui::forms {

std::optional<std::string> date_picker_popup(std::string_view id, ImVec2 at, ShownMonth& shown,
                                             std::optional<CalendarDate> chosen,
                                             std::string_view picture, ImVec4& rect) {
    const CalendarDate now = today();
    // Any month outside 1 to 12 counts as not yet set. Once set it is left alone, so paging away
    // from the chosen date lasts over the next frames.
    if (shown.month < 1 || shown.month > 12) {
        shown = chosen ? ShownMonth{chosen->year, chosen->month} : ShownMonth{now.year, now.month};
    }
    std::optional<std::string> output;
    ImGui::SetNextWindowPos(at);
    const theme::Palette p = theme::palette();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::packed(p.popup_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 8));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    const std::string window_id = fmt::format("##date-picker-{}", id);
    // The window takes no focus when it appears, so typing can go on in the field, and it resizes
    // itself as months need more or fewer rows.
    const bool open = widgets::begin_window(window_id.c_str(), nullptr,
                                            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                                ImGuiWindowFlags_NoSavedSettings |
                                                ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    // The window has taken these up when it began; popping them now keeps them from anything
    // opened inside it.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    if (open) {
        // Repeated every frame, since a window that took no focus could otherwise lie behind the
        // others.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        DateGridValues cells;
        cells.chosen = chosen;
        cells.today = now;
        cells.output = &output;
        cells.picture = picture;
        forms_ui::date_month_grid(shown.month, shown.year, id, cells);
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        // Corners, not a size: a window at (100, 50) measuring 200 by 180 gives (100, 50, 300,
        // 230). When the window is not open, `rect` keeps the caller's value.
        rect = ImVec4(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
    }
    // Called even when the window reported itself closed, as ImGui pairs each begin with an end.
    widgets::end_window();
    return output;
}

}  // namespace folionix::ui::forms
