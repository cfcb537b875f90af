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
