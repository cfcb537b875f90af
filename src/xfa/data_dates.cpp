/*
 * Converts between data dates written Y-M-D and display text laid out by a date format. Both
 * directions split the format with date_picture_tokens, so they agree on what counts as a field
 * and what is a separator. Formatting hands back its input when that is no data date, while
 * reading a display text gives none on a mismatch.
 */
#include "xfa/data_dates.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "base/white_space.hpp"
#include "xfa/template_values.hpp"

namespace folionix::xfa {
namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool is_date_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::uint32_t> read_u32(std::string_view text) {
    const auto value = parse_unsigned(text);
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

}  // namespace

std::vector<std::string> date_picture_tokens(std::string_view format) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < format.size();) {
        const char c = lower_ascii(format[i]);
        if (c == 'd' || c == 'm' || c == 'y') {
            std::size_t j = i;
            while (j < format.size() && lower_ascii(format[j]) == c) ++j;
            // Builds a string of j - i copies of c, so "MM/DD/YYYY" yields mm, /, dd, /, yyyy.
            tokens.emplace_back(j - i, c);
            i = j;
        } else {
            tokens.emplace_back(1, format[i]);
            ++i;
        }
    }
    return tokens;
}

std::string format_data_date(std::string_view value, std::string_view format) {
    const std::string_view t = base::trim_white_space(value);
    const std::size_t first = t.find('-');
    const std::size_t second = first == std::string_view::npos ? first : t.find('-', first + 1);
    // A missing first dash carries npos into second, so this one test covers both dashes.
    if (second == std::string_view::npos) return std::string(value);
    const auto year = read_u32(t.substr(0, first));
    const auto month = read_u32(t.substr(first + 1, second - first - 1));
    const auto day = read_u32(t.substr(second + 1));
    if (!year || !month || !day) return std::string(value);
    std::string out;
    // With "dd.mm.yy", 2024-3-5 becomes 05.03.24. A run of another length, such as mmm, matches no
    // field and is copied out like a separator.
    for (const std::string& token : date_picture_tokens(format)) {
        if (token == "d") out += fmt::format("{}", *day);
        else if (token == "dd") out += fmt::format("{:02}", *day);
        else if (token == "m") out += fmt::format("{}", *month);
        else if (token == "mm") out += fmt::format("{:02}", *month);
        else if (token == "yy") out += fmt::format("{:02}", *year % 100);
        else if (token == "yyyy") out += fmt::format("{:04}", *year);
        else out += token;
    }
    return out;
}

std::optional<std::string> parse_display_date(std::string_view text, std::string_view format) {
    std::string_view rest = base::trim_white_space(text);
    const auto tokens = date_picture_tokens(format);
    if (tokens.empty()) return std::nullopt;
    std::optional<std::uint64_t> day, month, year;
    for (const std::string& token : tokens) {
        std::size_t take = 0;
        if (token == "d" || token == "m") {
            std::size_t digits = 0;
            while (digits < rest.size() && is_date_digit(rest[digits])) ++digits;
            if (digits == 0) return std::nullopt;
            // One or two digits are taken, greedily: under "d/m/yyyy" both 5/3/2024 and 05/03/2024
            // are read.
            take = std::min<std::size_t>(digits, 2);
        } else if (token == "dd" || token == "mm" || token == "yy" || token == "yyyy") {
            if (rest.empty()) return std::nullopt;
            take = std::min(token.size(), rest.size());
        } else {
            if (!rest.starts_with(token)) return std::nullopt;
            rest.remove_prefix(token.size());
            continue;
        }
        const std::string_view digits = rest.substr(0, take);
        rest.remove_prefix(take);
        if (!std::all_of(digits.begin(), digits.end(), is_date_digit)) return std::nullopt;
        // The checks above leave one to four ASCII digits, which the unchecked dereference relies
        // on.
        const std::uint64_t v = *parse_unsigned(digits);
        // Two-digit years turn at 50: 49 is read as 2049 and 50 as 1950. A field that occurs twice
        // in the format keeps its later value.
        if (token[0] == 'd') day = v;
        else if (token[0] == 'm') month = v;
        else if (token == "yyyy") year = v;
        else year = v < 50 ? 2000 + v : 1900 + v;
    }
    // Text left over after the last token is a mismatch, and the format has to supply all three
    // fields, since a data date cannot be written without them.
    if (!rest.empty() || !day || !month || !year) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    return fmt::format("{:04}-{:02}-{:02}", *year, *month, *day);
}

}  // namespace folionix::xfa
