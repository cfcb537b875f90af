#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace folionix::engine {

struct DateTimeParts {
    std::int64_t year = 1970;
    std::uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;

    bool operator==(const DateTimeParts&) const = default;
};

// The session's time source. Tests and batch jobs supply their own; without one the system clock
// and the local offset are read.
struct Clock {
    std::function<std::int64_t()> now;         // seconds since 1970-01-01 UTC
    std::function<std::int64_t()> utc_offset;  // seconds east of UTC

    // The UTC seconds from the supplied clock, else the system's (may be negative).
    std::int64_t now_utc() const;
    // The local offset in seconds, kept within a day either way.
    std::int64_t offset() const;
    // The current local date and time; a moment before 1970 gives 1970-01-01 00:00:00.
    DateTimeParts now_parts() const;
    // Whole seconds since 1970, 0 for a clock before 1970.
    std::int64_t now_seconds() const;
    // The current local time as a PDF date for a signature's /M entry, ending in its offset from
    // UTC ("+01'00'", or "Z" at UTC).
    std::string signing_time() const;
};

// Local date and time of seconds since 1970 (no adjustment: negative seconds go before 1970).
DateTimeParts civil_parts(std::int64_t seconds);

}  // namespace folionix::engine
