/*
 * Moves one offset in from each end, a code point at a time, until both rest on characters without
 * White_Space, and returns the view between.
 */
#include "engine/white_space.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace folionix::engine {

std::string_view trim_white_space(std::string_view s) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    std::int32_t start = 0;
    const auto size = static_cast<std::int32_t>(s.size());
    while (start < size) {
        std::int32_t next = start;
        UChar32 cp = 0;
        U8_NEXT_OR_FFFD(bytes, next, size, cp);
        if (!u_isUWhiteSpace(cp))
            break;
        start = next;
    }
    std::int32_t end = size;
    // Text that is all white space has start at size already, so this is skipped and the result is
    // empty.
    while (end > start) {
        std::int32_t prev = end;
        UChar32 cp = 0;
        U8_PREV_OR_FFFD(bytes, start, prev, cp);
        if (!u_isUWhiteSpace(cp))
            break;
        end = prev;
    }
    return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace folionix::engine
