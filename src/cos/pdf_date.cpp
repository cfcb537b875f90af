#include "cos/pdf_date.hpp"

#include <fmt/format.h>

namespace folionix::cos {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division, so that -1 second is the last second of the day before the epoch.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Proleptic Gregorian date of a day count from 1970-01-01. Years are counted from 1 March so that
// the leap day falls at the end of a year, in eras of 400 years (146097 days).
CivilDate civil_from_days(std::int64_t days) {
    const std::int64_t z = days + 719468;  // days from 0000-03-01
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

}  // namespace

std::string format_pdf_date(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, kSecondsPerDay);
    // The remainder taken directly: days * 86400 overflows for the earliest inputs.
    std::int64_t of_day = seconds % kSecondsPerDay;
    if (of_day < 0) {
        of_day += kSecondsPerDay;
    }
    const CivilDate date = civil_from_days(days);
    return fmt::format("D:{:04}{:02}{:02}{:02}{:02}{:02}Z", date.year, date.month, date.day,
                       of_day / 3600, of_day / 60 % 60, of_day % 60);
}

}  // namespace folionix::cos
