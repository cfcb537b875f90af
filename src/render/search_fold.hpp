#pragma once

#include <string>
#include <string_view>

namespace folionix::render {

// The form that case-insensitive matching compares: two texts match when their folded forms are
// equal. Dotted and dotless i fold together, every sigma becomes σ, other capitals take their full
// lower-case mapping.
std::string fold_for_search(std::string_view text);

// The folding of one character, appended to `out`.
void fold_char_for_search(char32_t c, std::string& out);

}  // namespace folionix::render
