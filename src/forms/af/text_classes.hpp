#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::forms {

// Character classes of value reading: a letter has the Unicode Alphabetic property, a digit in
// the wide sense is of category Nd, Nl or No (a plain digit is 0-9 only).
bool is_letter(char32_t c);
bool is_wide_digit(char32_t c);
inline bool is_plain_digit(char32_t c) {
    return c >= '0' && c <= '9';
}

// The code points of UTF-8 text (broken sequences as U+FFFD).
std::u32string code_points(std::string_view text);
std::string utf8_of(std::u32string_view text);

// The float syntax of every number read from text: optional sign, digits with an optional
// point (or a point and digits), optional exponent; or inf, infinity, nan in any case. Nothing
// else, not even surrounding blanks. Out-of-range values read as infinities or zero.
std::optional<double> read_float(std::string_view text);

// A number as plain text: a whole value below 1e15 as an integer, anything else in the shortest
// decimal form that reads back the same, never with an exponent.
std::string number_text(double value);

}  // namespace folionix::forms
