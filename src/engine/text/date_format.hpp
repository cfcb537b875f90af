#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/date_words.hpp"

namespace folionix::engine {

// One run of equal characters of a date pattern; an escaped character is a run of its own.
struct DateToken {
    std::uint64_t count = 0;
    char32_t ch = 0;
    bool literal = false;
    bool operator==(const DateToken&) const = default;
};

// The short date patterns of Fill & Sign: y, m and d runs for year, month and day, a backslash
// before a character to write it as is.
struct DateFormat {
    static std::vector<DateToken> tokens(std::string_view pattern);
    // Never fails: a month or weekday without a name is written as its number.
    static std::string render(std::string_view pattern, std::int64_t year, std::uint32_t month,
                              std::uint32_t day, const DateWords& words);
};

inline constexpr std::string_view DEFAULT_DATE_FORMAT = "m/d/yyyy";
inline constexpr std::size_t MAX_DATE_FORMAT_CHARS = 64;

// The pattern trimmed of surrounding white space, or the message shown under the pattern field.
std::expected<std::string_view, std::string> check_date_format(std::string_view pattern);

// The row of a date-language code (trimmed, ASCII case ignored); nothing for an unknown code.
const DateWords* find_date_words(std::string_view code);

// The characters of a text that WinAnsi can't encode, each once, in order of first appearance.
std::string winansi_missing_chars(std::string_view text);

}  // namespace folionix::engine
