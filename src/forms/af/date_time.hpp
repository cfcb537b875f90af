#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::forms {

// A date and time read from a value; parts the picture does not hold keep these defaults.
struct DateTime {
    std::int32_t year = 2000;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;

    bool operator==(const DateTime&) const = default;
};

// Reads a value against a date/time picture (letters d m y H h M s; "tt" and other characters
// separate). Numbers are taken in picture order, month names anywhere in the value; digits run
// together ("20240115" for "yyyymmdd") are split at the picture's widths. None when the value
// does not fit or names a day that does not exist.
std::optional<DateTime> parse_date_time(std::string_view value, std::string_view picture);

// Writes a date and time in a picture (d/m runs of 3+ as names, tt as am/pm, yyyy as 4 digits).
std::string format_date_time(const DateTime& date_time, std::string_view picture);

}  // namespace folionix::forms
