#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

// A message that quotes a character the user typed shows it as typed where the interface can
// draw it. The toolkit's text holds characters of 16 bits: one above them (an emoji, a
// historic script) would come out as the missing-glyph sign, so such a message names the
// character by its code alone.
namespace folionix::ui::text {

inline bool interface_draws_character(char32_t c) {
    return c <= 0xFFFF;
}

// "U+" and the code point in upper-case hexadecimal, at least four digits (U+00E9, U+1F600).
inline std::string character_code(char32_t c) {
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(c));
}

}  // namespace folionix::ui::text
