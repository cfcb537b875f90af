#pragma once

#include <string>
#include <string_view>

namespace folionix::i18n {

// Appends one line in visual order, laid out as a right-to-left paragraph with mirrored
// brackets, for a toolkit that draws every text from left to right.
void append_visual(std::u32string& out, std::u32string_view line);

}  // namespace folionix::i18n
