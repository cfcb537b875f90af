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

// The part of a field's text that its appearance draws. A value longer than the bound is cut to
// the stretch a box can show: the start of a left-aligned line or of lines, the end of a
// right-aligned line (quadding 2), the middle of a centred one (1). The cut falls between
// characters. The value itself is never cut; only its picture, which would otherwise grow, and
// take time to make, with a value of megabytes that no box can show.
inline std::string visible_text(std::string_view text, bool multiline, std::int64_t quadding) {
    const std::size_t bound = multiline ? kDrawnLinesBytes : kDrawnLineBytes;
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
