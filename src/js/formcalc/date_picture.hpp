#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::js::formcalc {

// Dates after FormCalc date pictures: runs of D (day), M (month; three or more letters a month
// name), Y (year) in either case and E (day of week, upper case only); every other character is
// literal. English names, proleptic Gregorian calendar, year 0 before year 1.
struct CivilDate {
    std::int64_t year = 1900;
    unsigned month = 1;
    unsigned day = 1;

    bool operator==(const CivilDate&) const = default;
};

std::optional<CivilDate> parse_date(std::string_view text, std::string_view picture);
std::string format_date(const CivilDate& date, std::string_view picture);

// FormCalc day numbers: 1 is 1900-01-01, 0 is 1899-12-31. Numbers of this magnitude or more
// are not written as dates.
inline constexpr double kMaxDayNumberMagnitude = 100'000'000;
CivilDate date_from_day_number(std::int64_t day);
std::int64_t day_number(const CivilDate& date);

}  // namespace folionix::js::formcalc
