#pragma once

#include <string_view>

#include "base/utf8.hpp"

namespace folionix::base {

// The letters of a Latin ligature's presentation form (U+FB00..U+FB06) as readers give them
// ("ﬁ" is "fi"), or empty when `text` is not one such character.
inline std::string_view ligature_letters(std::string_view text) {
    static constexpr std::string_view kLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    if (text.empty())
        return {};
    const Utf8Step step = next_utf8(text, 0);
    if (!step.valid || step.length != text.size() || step.code_point < 0xFB00 ||
        step.code_point > 0xFB06)
        return {};
    return kLetters[step.code_point - 0xFB00];
}

}  // namespace folionix::base
