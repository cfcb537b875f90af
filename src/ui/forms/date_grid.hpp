#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The arithmetic of a date field's month picker: stepping the shown month, the cells of the month
// grid (weeks start on Sunday) and the text a picked day writes into the field.
namespace folionix::ui::forms {

struct ShownMonth {
    std::int32_t year = 0;
    std::uint32_t month = 1;  // 1 to 12
    bool operator==(const ShownMonth&) const = default;
};

struct CalendarDate {
    std::int32_t year = 0;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    bool operator==(const CalendarDate&) const = default;
};

ShownMonth previous_month(ShownMonth shown);
ShownMonth next_month(ShownMonth shown);

// The month the picker shows for the field's text. Month 0 in `shown` means none yet: the text's
// month when it parses, else today's. Once shown, a month stays (the user may have paged away)
// until the text changes to one that parses, which moves it to that text's month.
ShownMonth picker_month_for(ShownMonth shown, bool text_changed, std::optional<CalendarDate> parsed,
                            CalendarDate today);

// Weekday of the 1st of the month, 0 = Sunday, and the month's length (proleptic Gregorian).
std::uint64_t first_weekday(ShownMonth shown);
std::uint64_t days_in_month(ShownMonth shown);

// Whole weeks: 7 × ceil((first weekday + days) / 7) cells.
std::uint64_t cell_count(std::uint64_t first_weekday, std::uint64_t days);
// The day a cell shows; none for the blank cells before the 1st and after the last day.
std::optional<std::uint32_t> cell_day(std::uint64_t cell, std::uint64_t first_weekday,
                                      std::uint64_t days);

inline constexpr const char* month_names[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr const char* weekday_headers[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// The field text for a picked day: the date at midnight written in the field's picture.
std::string picked_date_text(CalendarDate date, std::string_view picture);

// Today in local time.
CalendarDate today();

}  // namespace folionix::ui::forms
