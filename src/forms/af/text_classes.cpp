/*
 * Classifies characters, converts between UTF-8 and code points, and reads and writes numbers as
 * text. The functions keep no state. Reading a number strips one sign, settles the special words
 * and the syntax here, and only then hands the digits to the cos parser; writing goes straight to
 * the cos real writer.
 */
#include "forms/af/text_classes.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "cos/number_format.hpp"
#include "cos/number_syntax.hpp"

namespace folionix::forms {

namespace {

// Only the first argument is folded, so the second must already be in lower case.
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

bool ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the whole text is decimal syntax after the sign: the checks from_chars can't make
// (it takes "nan(...)", and would take a prefix) are done here.
bool is_decimal_syntax(std::string_view text) {
    std::size_t i = 0;
    std::size_t int_digits = 0;
    while (i < text.size() && ascii_digit(text[i])) {
        ++i;
        ++int_digits;
    }
    std::size_t frac_digits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && ascii_digit(text[i])) {
            ++i;
            ++frac_digits;
        }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and the empty text
    // fail.
    if (int_digits + frac_digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < text.size() && ascii_digit(text[i])) {
            ++i;
            ++exp_digits;
        }
        // An exponent mark needs digits, so "1e" and "1e+" are refused.
        if (exp_digits == 0) {
            return false;
        }
    }
    // Anything left over fails the text: "1.2.3" stops at the second point, with i = 3 of 5.
    return i == text.size();
}

}  // namespace

bool is_letter(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_wide_digit(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::u32string code_points(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound, as a code point takes at least one byte.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

std::string utf8_of(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        base::append_utf8(out, c);
    }
    return out;
}

std::optional<double> read_float(std::string_view text) {
    bool negative = false;
    std::string_view body = text;
    // Only one sign is taken off. In "+-5" the body is still "-5", which the syntax check refuses.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    std::optional<double> value;
    if (equals_ignoring_ascii_case(body, "inf") || equals_ignoring_ascii_case(body, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else if (equals_ignoring_ascii_case(body, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (is_decimal_syntax(body)) {
        value = cos::parser::read_real(body, true);
    }
    if (!value) {
        return std::nullopt;
    }
    // The sign is applied last, so it covers the words too: "-inf" gives negative infinity.
    return negative ? -*value : *value;
}

std::string number_text(double value) {
    cos::Bytes out;
    cos::write_real(value, out);
    return std::string(out.begin(), out.end());
}

}  // namespace folionix::forms
