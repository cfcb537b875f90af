/*
 * Writes numbers, matrices and text in a fixed textual form for a trace. Numbers take the shortest
 * digits that read back as the same double, then get their exponent or decimal part adjusted. Text
 * is decoded to code points, so that escaping works on whole characters, and printable ones are
 * encoded again as UTF-8.
 */
#include "render/glyph_trace.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <charconv>
#include <cmath>

#include "base/utf8.hpp"
#include "render/unicode.hpp"

namespace folionix::render {

namespace {

std::string shortest(double value, std::chars_format form) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built up to the returned end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, form);
    return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

// "2.5e-05" as "2.5e-5", "1e+16" as "1e16".
std::string bare_exponent(std::string text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
        exponent.erase(0, 1);
    // An exponent of only zeros keeps its last one, because the erase stops at size minus one.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

bool unprintable(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return true;
        case U_SPACE_SEPARATOR:
            return c != U' ';
        default:
            return false;
    }
}

}  // namespace

std::string trace_number(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    const double size = std::fabs(value);
    // Zero is kept out of the scientific form and ends up as "0.0".
    if (size >= 1e16 || (size < 1e-4 && size != 0))
        return bare_exponent(shortest(value, std::chars_format::scientific));
    std::string text = shortest(value, std::chars_format::fixed);
    // A whole number gets a decimal part, so 12 reads "12.0" while 0.5 stays unchanged.
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string trace_matrix(const Matrix& m) {
    return fmt::format("[{}, {}, {}, {}, {}, {}]", trace_number(m.a), trace_number(m.b),
                       trace_number(m.c), trace_number(m.d), trace_number(m.e), trace_number(m.f));
}

std::string trace_text(std::string_view utf8) {
    std::string out = "\"";
    for (const char32_t c : decode_utf8(utf8)) {
        switch (c) {
            case U'"':
                out += "\\\"";
                break;
            case U'\\':
                out += "\\\\";
                break;
            case U'\t':
                out += "\\t";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\0':
                out += "\\0";
                break;
            default:
                // Tab, carriage return, newline and null are control characters too, but the cases
                // above have already given them their short escapes.
                if (unprintable(c))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                else
                    base::append_utf8(out, c);
        }
    }
    out += '"';
    return out;
}

}  // namespace folionix::render
