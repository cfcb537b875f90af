#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::fonts {

// The WinAnsiEncoding byte of a character: U+0020..U+007E and U+00A0..U+00FF as themselves, the
// 27 characters of the 0x80..0x9F row from their table; none for everything else (tab, line
// feed and carriage return included).
std::optional<std::uint8_t> winansi_byte(char32_t code_point);

// One WinAnsi byte per character of UTF-8 text: a tab becomes a space, a character without a
// byte becomes "?". Never fails.
std::string winansi_text(std::string_view text);

// The first character WinAnsi can't encode; tab, line feed and carriage return count as
// encodable. Callers must still split lines before winansi_text, which writes "?" for them.
std::optional<char32_t> first_unencodable(std::string_view text);

}  // namespace folionix::fonts
