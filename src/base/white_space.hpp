#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::base {

// Unicode's White_Space property: the ASCII spaces and controls TAB..CR, NEL, no-break space,
// Ogham space mark, the U+2000 spaces, line and paragraph separators, narrow no-break space,
// medium mathematical space and ideographic space.
inline constexpr bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The text without White_Space characters at either end (a view into the argument). A broken
// UTF-8 sequence is not white space and ends the trimming on its side.
inline std::string_view trim_white_space(std::string_view text) {
    while (!text.empty()) {
        const Utf8Step step = next_utf8(text, 0);
        if (!step.valid || !is_white_space(step.code_point)) {
            break;
        }
        text.remove_prefix(step.length);
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const Utf8Step step = next_utf8(text, start);
        if (!step.valid || start + step.length != text.size() ||
            !is_white_space(step.code_point)) {
            break;
        }
        text.remove_suffix(step.length);
    }
    return text;
}

// The pieces of the text between `separator`s, each trimmed of white space, empty ones dropped.
inline std::vector<std::string> trimmed_pieces(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t end = text.find(separator);
        const std::string_view piece = trim_white_space(text.substr(0, end));
        if (!piece.empty()) pieces.emplace_back(piece);
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

}  // namespace folionix::base
