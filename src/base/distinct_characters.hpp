#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::base {

// One character of a text: its UTF-8 bytes and code point.
struct TextCharacter {
    std::string_view bytes;
    char32_t code_point;
};

// Each character of the text once, in the order it first appears. A check that costs a pass
// over a font's tables per character asks about a long paragraph's few thousand characters
// rather than its hundred thousand.
inline std::vector<TextCharacter> distinct_characters(std::string_view text) {
    std::vector<TextCharacter> out;
    std::unordered_set<std::string_view> seen;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = next_utf8(text, pos);
        const std::string_view ch = text.substr(pos, step.length);
        pos += step.length;
        if (seen.insert(ch).second)
            out.push_back({ch, step.code_point});
    }
    return out;
}

}  // namespace folionix::base
