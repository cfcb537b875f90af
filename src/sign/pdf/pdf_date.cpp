/*
 * Reads PDF date strings in two independent ways: pdf_date_to_time computes a point in UTC and
 * fails on unreadable digits, while format_pdf_date rearranges the text for display without
 * checking or converting it. Both take the "D:" prefix as optional and rely on fixed positions
 * after it, with the zone at index 14.
 */
#include "sign/pdf/pdf_date.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

namespace folionix::sign::pdf {
namespace {

// As the standard number parser reads it: a leading "+" is accepted.
std::optional<std::int64_t> field(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "1a" stops early and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<der::Time> pdf_date_to_time(std::string_view text) {
    if (text.starts_with("D:")) {
        text.remove_prefix(2);
    }
    if (text.size() < 4) {
        return std::nullopt;
    }
    const auto year = field(text.substr(0, 4));
    if (!year || *year == 0) {
        return std::nullopt;
    }
    std::int64_t values[5] = {1, 1, 0, 0, 0};  // month, day, hour, minute, second
    for (std::size_t i = 0; i < 5; ++i) {
        // Ends at 6, 8, 10, 12 and 14. A missing part ends the loop and leaves the defaults, so
        // "2024" is 1 January, 00:00:00; a part that is present but unreadable fails the whole
        // date.
        const std::size_t end = 6 + 2 * i;
        if (text.size() < end) {
            break;
        }
        const auto value = field(text.substr(end - 2, 2));
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    std::int64_t offset = 0;
    if (text.size() >= 15 && (text[14] == '+' || text[14] == '-')) {
        // Hours stand at 15 and minutes at 18, past the apostrophe of +01'00'. Unlike the date
        // parts, a missing or unreadable one counts as 0.
        const auto offset_field = [&](std::size_t at) -> std::int64_t {
            if (text.size() < at + 2) {
                return 0;
            }
            return field(text.substr(at, 2)).value_or(0);
        };
        offset = offset_field(15) * 3600 + offset_field(18) * 60;
        if (text[14] == '-') {
            offset = -offset;
        }
    }
    // Month 13 is January of the next year: months carry before the days are counted.
    std::int64_t month0 = values[0] - 1;
    // Division truncates toward zero, so negative months need the -11 to round down: month 00
    // gives month0 = -1, (-1 - 11) / 12 = -1, and so December of the previous year.
    std::int64_t y = *year + (month0 >= 0 ? month0 / 12 : (month0 - 11) / 12);
    month0 -= 12 * (y - *year);
    // Counting from the first of the month lets days carry too: 30 February 2024 becomes 1 March.
    const std::int64_t days =
        der::days_from_civil(y, static_cast<unsigned>(month0 + 1), 1) + (values[1] - 1);
    // Local time minus its offset is UTC: 00:30 on 1 March 2024 at +01'00' is 23:30 on 29
    // February.
    const std::int64_t seconds =
        days * 86400 + values[2] * 3600 + values[3] * 60 + values[4] - offset;
    return der::Time::from_unix_seconds(seconds);
}

namespace {

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A position where a part may start or end: the end, or a byte that starts a character.
bool boundary(std::string_view text, std::size_t at) {
    return at == text.size() || (at < text.size() && !continuation(text[at]));
}

// Gives "00" when the text is too short or a cut would split a UTF-8 character, so "2024" is shown
// as 2024.00.00 00:00:00.
std::string_view date_part(std::string_view text, std::size_t from, std::size_t to) {
    if (to <= text.size() && boundary(text, from) && boundary(text, to)) {
        return text.substr(from, to - from);
    }
    return "00";
}

}  // namespace

std::string format_pdf_date(std::string_view text) {
    if (text.size() > 1 && text.starts_with("D:")) {
        text.remove_prefix(2);
    }
    std::string zone;
    if (text.size() >= 15) {
        const char c = text[14];
        if (c == 'Z') {
            zone = " Z";
        } else if (!continuation(c)) {
            // The zone is copied as written, apostrophes included; one that would begin inside a
            // character is left out.
            zone = " " + std::string(text.substr(14));
        }
    }
    return fmt::format("{}.{}.{} {}:{}:{}{}", date_part(text, 0, 4), date_part(text, 4, 6),
                       date_part(text, 6, 8), date_part(text, 8, 10), date_part(text, 10, 12),
                       date_part(text, 12, 14), zone);
}

}  // namespace folionix::sign::pdf
