#include "sign/der/time.hpp"

#include <optional>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::sign::der {
namespace {

constexpr std::uint8_t kUtcTime = 0x17;
constexpr std::uint8_t kGeneralizedTime = 0x18;

Error time_error() { return Error::malformed("time"); }

// The characters of the text, or nothing when it is not UTF-8.
std::optional<std::vector<char32_t>> characters(ByteView bytes) {
    const std::string_view text = as_text(bytes);
    std::vector<char32_t> out;
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        if (!step.valid) {
            return std::nullopt;
        }
        out.push_back(step.code_point);
        at += step.length;
    }
    return out;
}

std::optional<std::uint32_t> number(const std::vector<char32_t>& chars, std::size_t at,
                                    std::size_t count) {
    if (at + count > chars.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (chars[i] < U'0' || chars[i] > U'9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(chars[i] - U'0');
    }
    return value;
}

}  // namespace

// H. Hinnant's days-from-civil and its inverse, on eras of 400 years.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

Time Time::from_unix_seconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t second_of_day = seconds % 86400;
    if (second_of_day < 0) {
        second_of_day += 86400;
        days -= 1;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    Time time;
    time.year = static_cast<std::uint32_t>(year);
    time.month = static_cast<std::uint32_t>(month);
    time.day = static_cast<std::uint32_t>(day);
    time.hour = static_cast<std::uint32_t>(second_of_day / 3600);
    time.minute = static_cast<std::uint32_t>(second_of_day / 60 % 60);
    time.second = static_cast<std::uint32_t>(second_of_day % 60);
    return time;
}

std::string Time::to_string() const {
    return fmt::format("{:04}.{:02}.{:02} {:02}:{:02}:{:02} UTC", year, month, day, hour, minute,
                       second);
}

Result<Time> read_time(const Element& element) {
    std::optional<std::vector<char32_t>> chars = characters(element.content);
    if (!chars) {
        return std::unexpected(time_error());
    }
    // The zone is tested before the tag, so a local time reads as such whatever its type.
    if (chars->empty() || chars->back() != U'Z') {
        return std::unexpected(Error::malformed("times must be in UTC (Z)"));
    }
    chars->pop_back();
    std::size_t year_digits = 0;
    if (element.tag == kUtcTime) {
        year_digits = 2;
    } else if (element.tag == kGeneralizedTime) {
        year_digits = 4;
    } else {
        return std::unexpected(Error::malformed("expected a time"));
    }
    const auto year = number(*chars, 0, year_digits);
    if (!year) {
        return std::unexpected(time_error());
    }
    Time time;
    time.year = year_digits == 4 ? *year : (*year < 50 ? 2000 + *year : 1900 + *year);
    std::uint32_t* fields[] = {&time.month, &time.day, &time.hour, &time.minute};
    std::size_t at = year_digits;
    for (std::uint32_t* field : fields) {
        const auto value = number(*chars, at, 2);
        if (!value) {
            return std::unexpected(time_error());
        }
        *field = *value;
        at += 2;
    }
    // Seconds are optional; a fraction or stray character behind them is ignored.
    if (at + 2 <= chars->size()) {
        const auto seconds = number(*chars, at, 2);
        if (!seconds) {
            return std::unexpected(time_error());
        }
        time.second = *seconds;
    }
    return time;
}

}  // namespace folionix::sign::der
