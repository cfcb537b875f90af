#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/forms/date_grid.hpp"

// The month picker of a date field being filled on the page: a header that steps the shown month
// and a grid of its days; a click on a day writes that date, in the field's own picture, as the
// field's pending text.
namespace folionix::ui::forms {

// "‹", "{month} {year}", "›".
void date_picker_header(std::uint32_t& shown_month, std::int32_t& shown_year);

struct DateGridValues {
    std::uint32_t shown_month = 1;
    std::int32_t shown_year = 0;
    std::uint64_t first_weekday = 0;
    std::uint64_t days_in_month = 0;
    std::optional<CalendarDate> chosen;
    CalendarDate today;
    std::optional<std::string>* output = nullptr;  // replaced when a day is clicked
    std::string_view picture;
};

// The weekday headers and the day cells, in a grid with the id "date-grid".
void date_picker_grid(const DateGridValues& values);

// The popup itself at `at` (its top-left corner): header, then grid, for the month in `shown`
// (set to the chosen date's month, else today's, when its month is 0). The text of a clicked
// day, if any; the popup's rectangle on screen goes to `rect`.
std::optional<std::string> date_picker_popup(std::string_view id, ImVec2 at, ShownMonth& shown,
                                             std::optional<CalendarDate> chosen,
                                             std::string_view picture, ImVec4& rect);

}  // namespace folionix::ui::forms

namespace folionix::ui::forms_ui {

// The month header and the grid of days of the date picker whose id is `picker_id`: the
// header's buttons move `month` and `year`, and the grid shows the month they leave, its
// weekday and length worked out here; `cells` carries what the day cells need (the chosen day,
// today, the picture and where a clicked day's text goes).
void date_month_grid(std::uint32_t& month, std::int32_t& year, std::string_view picker_id,
                     forms::DateGridValues cells);

}  // namespace folionix::ui::forms_ui
