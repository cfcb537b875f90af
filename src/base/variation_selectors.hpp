#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/utf8.hpp"

namespace folionix::base {

// A variation selector asks for a form of the character before it (U+FE0F: as an emoji); it
// draws nothing of its own.
inline bool is_variation_selector(char32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

inline bool has_variation_selector(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = next_utf8(text, pos);
        if (is_variation_selector(step.code_point))
            return true;
        pos += std::max<std::size_t>(step.length, 1);
    }
    return false;
}

// The bytes from `pos` of the character there and the variation selectors after it: a selector
// goes with its character wherever the text is cut into characters to be drawn.
inline std::size_t selected_character_length(std::string_view text, std::size_t pos) {
    std::size_t end = pos + std::max<std::size_t>(next_utf8(text, pos).length, 1);
    while (end < text.size()) {
        const Utf8Step step = next_utf8(text, end);
        if (!is_variation_selector(step.code_point))
            break;
        end += step.length;
    }
    return std::min(end, text.size()) - pos;
}

}  // namespace folionix::base
