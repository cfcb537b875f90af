/*
 * Steps the picker's month, chooses which month it opens on, and maps grid cells to days. The
 * weekday and length of a month feed both the cell count and the day of a cell, so the two must be
 * given the same pair of values.
 */
#include "ui/forms/date_grid.hpp"

#include <ctime>

#include "forms/af/date_time.hpp"
#include "ui/menus/popup_rules.hpp"

namespace folionix::ui::forms {

ShownMonth previous_month(ShownMonth shown) {
    // January 2024 steps to December 2023; a month of 0 also lands on December.
    if (shown.month <= 1) return {shown.year - 1, 12};
    return {shown.year, shown.month - 1};
}

ShownMonth next_month(ShownMonth shown) {
    if (shown.month >= 12) return {shown.year + 1, 1};
    return {shown.year, shown.month + 1};
}

ShownMonth picker_month_for(ShownMonth shown, bool text_changed, std::optional<CalendarDate> parsed,
                            CalendarDate today) {
    const bool set = shown.month >= 1 && shown.month <= 12;
    // With March shown and the text unchanged, a parsed May date is ignored; once the text has
    // changed, it moves the picker to May.
    if (parsed && (!set || text_changed)) return {parsed->year, parsed->month};
    if (set) return shown;
    return {today.year, today.month};
}

// By the civil-date arithmetic, which holds for every year a date field can hold.
std::uint64_t first_weekday(ShownMonth shown) {
    return menus::month_facts(shown.year, shown.month).first_weekday;
}

std::uint64_t days_in_month(ShownMonth shown) {
    return menus::month_facts(shown.year, shown.month).days;
}

std::uint64_t cell_count(std::uint64_t first_weekday, std::uint64_t days) {
    // Adding 6 rounds up to whole weeks: 31 days starting on Friday (5) give 42 / 7 = 6 weeks, 42
    // cells.
    return 7 * ((first_weekday + days + 6) / 7);
}

std::optional<std::uint32_t> cell_day(std::uint64_t cell, std::uint64_t first_weekday,
                                      std::uint64_t days) {
    // With a first weekday of 5, cell 4 is blank and cell 5 is day 1.
    if (cell < first_weekday || cell >= first_weekday + days) return std::nullopt;
    return static_cast<std::uint32_t>(cell - first_weekday + 1);
}

std::string picked_date_text(CalendarDate date, std::string_view picture) {
    return folionix::forms::format_date_time(
        folionix::forms::DateTime{date.year, date.month, date.day, 0, 0, 0}, picture);
}

CalendarDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // `tm` counts years from 1900 and months from 0.
    return {local.tm_year + 1900, static_cast<std::uint32_t>(local.tm_mon + 1),
            static_cast<std::uint32_t>(local.tm_mday)};
}

}  // namespace folionix::ui::forms
