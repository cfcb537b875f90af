#pragma once

#include <utility>
#include <vector>

namespace folionix::i18n {

// Every character the interface's own texts can show: each character of every catalogue the
// program ships and of every language's own name, as sorted, merged ranges (first, last). The
// interface's glyph set is baked from it, so no translated text draws a missing-glyph sign.
const std::vector<std::pair<char32_t, char32_t>>& interface_character_ranges();

}  // namespace folionix::i18n
