#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace folionix::forms {

// A one-line box of any size shows far fewer characters than this many bytes hold at the
// smallest size text is drawn; a multi-line box far fewer than its own bound.
inline constexpr std::size_t kDrawnLineBytes = 64 * 1024;
inline constexpr std::size_t kDrawnLinesBytes = 1024 * 1024;

// No text is drawn below this size, and no glyph a box shows is narrower than this share of it:
// together they bound the characters a box of a given size can show at all.
inline constexpr double kSmallestDrawnSize = 4.0;
inline constexpr double kNarrowestAdvance = 0.1;

// The bytes of text a box of `width` by `height` points can show: as many characters as its
// rows hold at the smallest size in the narrowest glyphs, a line break after each row, four
// bytes a character; within the bounds above.
inline std::size_t shown_bytes_bound(bool multiline, double width, double height) {
    const double per_row = std::max(width, 0.0) / (kSmallestDrawnSize * kNarrowestAdvance) + 1;
    const double rows = multiline ? std::max(height, 0.0) / kSmallestDrawnSize + 1 : 1;
    const std::size_t cap = multiline ? kDrawnLinesBytes : kDrawnLineBytes;
    const double bytes = rows * (per_row + 1) * 4;
    return bytes >= static_cast<double>(cap) ? cap : static_cast<std::size_t>(bytes);
}

// The part of a field's text that its appearance draws in a box of `width` by `height` points.
// A value longer than the box can show is cut to the stretch it shows: the start of a
// left-aligned line or of lines, the end of a right-aligned line (quadding 2), the middle of a
// centred one (1). The cut falls between characters. The value itself is never cut; only its
// picture, which would otherwise grow, and take time to make and to read back as text, with a
// value of megabytes that no box can show.
inline std::string visible_text(std::string_view text, bool multiline, std::int64_t quadding,
                                double width, double height) {
    const std::size_t bound = shown_bytes_bound(multiline, width, height);
    if (text.size() <= bound) return std::string(text);
    // The first character boundary at or after a byte.
    const auto boundary_from = [&text](std::size_t at) {
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    std::size_t from = 0;
    if (!multiline && quadding == 2) from = text.size() - bound;
    else if (!multiline && quadding == 1) from = (text.size() - bound) / 2;
    from = boundary_from(from);
    const std::size_t until = boundary_from(std::min(text.size(), from + bound));
    return std::string(text.substr(from, until - from));
}

}  // namespace folionix::forms
