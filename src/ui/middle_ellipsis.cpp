/*
 * Shortens a name to its first characters, an ellipsis and a given suffix, and encodes the kept
 * code points as UTF-8.
 */
#include "ui/middle_ellipsis.hpp"

#include <algorithm>

namespace folionix::ui::combine_grid {

namespace {

void append_utf8(std::string& out, char32_t c) {
    // Surrogates and values above 0x10FFFF have no UTF-8 form and become the replacement
    // character.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9, for example, gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string middle_ellipsis(std::span<const char32_t> name, std::size_t count,
                            std::string_view suffix) {
    std::string label;
    // first() must not be asked for more than the span holds. The ellipsis follows even when the
    // whole name was kept.
    for (char32_t c : name.first(std::min(count, name.size()))) append_utf8(label, c);
    label += "\u2026";
    label += suffix;
    return label;
}

}  // namespace folionix::ui::combine_grid
