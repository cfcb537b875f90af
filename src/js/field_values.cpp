/*
 * Reads text as numbers in two layers: value_number trims and turns away spellings that must stay
 * text, then decimal_number checks the whole grammar by hand before converting. The only state
 * kept between calls is one locale object, made on first use.
 */
#include "js/field_values.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace folionix::js {
namespace {

// The U8 macros give a negative code point for malformed bytes, so such bytes count as not white
// and stop the trimming.
bool white(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

std::string_view trim_white(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t begin = 0;
    auto end = static_cast<std::int32_t>(text.size());
    while (begin < end) {
        std::int32_t at = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, at, end, c);
        if (!white(c)) break;
        begin = at;
    }
    // A text of nothing but white space leaves begin equal to end, so this loop is skipped and the
    // result is empty.
    while (end > begin) {
        std::int32_t at = end;
        UChar32 c = 0;
        U8_PREV(bytes, begin, at, c);
        if (!white(c)) break;
        end = at;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::size_t skip_digits(std::string_view text, std::size_t& i) {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - from;
}

}  // namespace

std::optional<double> decimal_number(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = skip_digits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += skip_digits(text, i);
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (skip_digits(text, i) == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // The grammar is checked above; strtod only converts, in the C locale whatever the
    // process's is (underflow gives 0, as it should).
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(text);
    const double value = strtod_l(copy.c_str(), nullptr, c_locale);
    // "1e999" fits the grammar but overflows to infinity, so it is no number.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> value_number(std::string_view value) {
    const std::string_view trimmed = trim_white(value);
    if (trimmed.empty() || trimmed.starts_with("+")) return std::nullopt;
    // "007" and "0e5" stay text, while "0" and "0.5" go on.
    if (trimmed.starts_with("0") && trimmed != "0" && !trimmed.starts_with("0.")) {
        return std::nullopt;
    }
    return decimal_number(trimmed);
}

}  // namespace folionix::js
