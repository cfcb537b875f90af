#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace folionix::js::formcalc {

// Unicode helpers of the interpreter. Texts are UTF-8; counts are in characters (code points),
// a broken byte counting as one.

// The text in the given quotes, with that quote, backslash, tab, carriage return and line feed
// escaped by a backslash and other control characters written as \u{hex}.
std::string quote_text(std::string_view text, char quote);
// One character quoted that way in single quotes.
std::string quote_character(char32_t c);

std::size_t char_count(std::string_view text);
// The byte offset of the character at a position (the text's size past its end).
std::size_t byte_offset(std::string_view text, std::size_t chars);

// ASCII letters only, as keywords and function names are compared.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool equals_ascii_nocase(std::string_view a, std::string_view b);

}  // namespace folionix::js::formcalc
