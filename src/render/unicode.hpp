#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace folionix::render {

// Unicode scalar values of a UTF-8 text; malformed sequences become U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t c);

bool is_white_space(char32_t c);
// An ASCII digit or a character of the Unicode numeric categories (Nd, Nl, No).
bool is_numeric(char32_t c);
bool is_alphabetic(char32_t c);
// Hebrew, Arabic, Syriac, ... : the ranges that make a line or a row read right to left.
bool is_right_to_left(char32_t c);

bool has_non_white_space(std::string_view text);
bool has_right_to_left(std::string_view text);

}  // namespace folionix::render
