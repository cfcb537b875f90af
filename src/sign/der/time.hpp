#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "sign/der/element.hpp"

namespace folionix::sign::der {

// A UTC calendar time without zone or fraction. Values read from input are not range-checked.
struct Time {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;

    // Seconds since 1970-01-01 00:00:00 UTC on the proleptic Gregorian calendar; times before
    // 1970 are negative.
    static Time from_unix_seconds(std::int64_t seconds);

    // Field by field, so that earlier and later compare as calendar times.
    auto operator<=>(const Time&) const = default;

    // The fixed numeric form shown in every language, for example "2024.05.17 13:45:09 UTC".
    std::string to_string() const;
};

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);

// A UTCTime or GeneralizedTime that ends in "Z".
Result<Time> read_time(const Element& element);

}  // namespace folionix::sign::der

template <>
struct fmt::formatter<folionix::sign::der::Time> : fmt::formatter<std::string_view> {
    auto format(const folionix::sign::der::Time& time, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(time.to_string(), ctx);
    }
};
