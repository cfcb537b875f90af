#pragma once

#include <string_view>

namespace folionix::base {

// True when the JSON text opens more than `limit` arrays and objects inside each other. Deep
// nesting costs stack in a JSON reader and in the values built from it, so requests are checked
// before they are parsed; brackets inside strings (escapes included) do not count.
inline bool json_nesting_exceeds(std::string_view text, int limit) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace folionix::base
