#pragma once

#include <string>
#include <string_view>

namespace folionix::i18n {

// Unicode White_Space.
bool is_white_space(char32_t c);

// A character of the right-to-left blocks (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms and supplementary relatives).
bool is_right_to_left(char32_t c);

// UTF-8 to code points; a byte that starts no valid sequence becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);

}  // namespace folionix::i18n
