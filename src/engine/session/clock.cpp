/*
 * Turns a UTC second count and a local offset, each supplied or read from the system, into civil
 * date parts, a non-negative count or a PDF date. Local results add the bounded offset with
 * saturation, and floor division keeps the calendar arithmetic right before 1970.
 */
#include "engine/session/clock.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

#include <fmt/format.h>

#include "cos/pdf_date.hpp"

namespace folionix::engine {
namespace {

constexpr std::int64_t kDay = 86'400;

// C++ division truncates toward zero, so a negative quotient with a remainder steps down: -1
// second falls on day -1, leaving 86399 (23:59:59) within that day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Overflow needs both operands of one sign, so the sign of b tells which limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

}  // namespace

std::int64_t Clock::now_utc() const {
    if (now) return now();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::offset() const {
    std::int64_t raw = 0;
    if (utc_offset) {
        raw = utc_offset();
    } else {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        // If the conversion fails, raw stays 0 and local time equals UTC.
        if (localtime_r(&t, &local)) raw = local.tm_gmtoff;
    }
    // A supplied source could give anything; a day either way keeps the sum in range.
    return std::clamp<std::int64_t>(raw, -kDay, kDay);
}

DateTimeParts civil_parts(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, kDay);
    const std::int64_t in_day = seconds - days * kDay;
    // Days to civil date (proleptic Gregorian), eras of 400 years.
    const std::int64_t z = days + 719'468;
    // Flooring keeps the day within the era non-negative for dates before the first era too.
    const std::int64_t era = floor_div(z, 146'097);
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, so the leap day ends the year. Day 0 gives doy 306, mp 10, hence 1
    // January, and yoe 369 in era 4 becomes 1970 through the added 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    DateTimeParts parts;
    parts.year = yoe + era * 400 + (m <= 2 ? 1 : 0);
    parts.month = static_cast<std::uint8_t>(m);
    parts.day = static_cast<std::uint8_t>(d);
    parts.hour = static_cast<std::uint8_t>(in_day / 3600);
    parts.minute = static_cast<std::uint8_t>(in_day % 3600 / 60);
    parts.second = static_cast<std::uint8_t>(in_day % 60);
    return parts;
}

DateTimeParts Clock::now_parts() const {
    const std::int64_t local = saturating_add(now_utc(), offset());
    // Tested after the offset is added: 1800 UTC seconds at offset -3600 also gives the default
    // date.
    if (local < 0) return DateTimeParts{};
    return civil_parts(local);
}

std::int64_t Clock::now_seconds() const {
    return std::max<std::int64_t>(now_utc(), 0);
}

std::string Clock::signing_time() const {
    // An injected clock without an offset source is taken as UTC, so that tests and batch jobs
    // that fix the time get the same text everywhere.
    const std::int64_t shift = (utc_offset || !now) ? offset() : 0;
    const std::int64_t seconds = now ? now() : now_seconds();
    // A trailing Z is stripped so that the offset can take its place.
    std::string text = cos::format_pdf_date(saturating_add(seconds, shift));
    while (!text.empty() && text.back() == 'Z') text.pop_back();
    if (shift == 0) return text + "Z";
    // The sign is written separately, so -12600 gives -03'30'.
    const std::int64_t magnitude = shift < 0 ? -shift : shift;
    return fmt::format("{}{}{:02}'{:02}'", text, shift < 0 ? '-' : '+', magnitude / 3600,
                       magnitude % 3600 / 60);
}

}  // namespace folionix::engine
