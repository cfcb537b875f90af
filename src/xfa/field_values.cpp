/*
 * Turns field text into PDF values, shown text and field names. The first two operations keep no
 * state, while FieldNames counts the names it has given out, so one object must serve a whole run.
 */
#include "xfa/field_values.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "cos/text_string.hpp"
#include "xfa/data_dates.hpp"

namespace folionix::xfa {
namespace {

// Splits at line feeds and drops one carriage return before each. Inner empty lines stay, but a
// final line feed adds none: "a\r\n\nb\n" gives "a", "", "b". The views point into the caller's
// text.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

}  // namespace

cos::Object field_value_object(bool multiple, std::string_view text) {
    if (!multiple)
        return cos::text_string(text);
    cos::Array values;
    // "A\n\nB" becomes an array of two strings, "A\n" one string, and empty text an empty array.
    for (std::string_view line : lines_of(text))
        if (!line.empty())
            values.push_back(cos::text_string(line));
    if (values.size() == 1)
        return std::move(values.front());
    return values;
}

std::string display_value(const std::optional<std::string>& date_format, std::string_view value) {
    if (date_format)
        return format_data_date(value, *date_format);
    return std::string(value);
}

std::string FieldNames::unique(std::string_view name) {
    std::string clean;
    for (std::size_t at = 0; at < name.size();) {
        const base::Utf8Step step = base::next_utf8(name, at);
        // Testing decoded code points, not bytes, keeps the 127 to 159 range from eating the
        // trailing bytes of longer UTF-8 characters.
        const char32_t c = step.code_point;
        if (c == U'.') {
            clean += '_';
        } else if (!(c < 32 || (c >= 127 && c <= 159))) {
            clean.append(name.substr(at, step.length));
        }
        at += step.length;
    }
    std::string base(trimmed(clean));
    if (base.empty())
        base = "field";
    // Counting uses the cleaned name, so "a.b" followed by "a_b" gives "a_b" and "a_b_2".
    const std::uint64_t n = ++counts_[base];
    return n == 1 ? base : base + "_" + std::to_string(n);
}

}  // namespace folionix::xfa
