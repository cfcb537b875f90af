#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::redact {

inline constexpr std::size_t kMaxWordListEntries = 1000;
inline constexpr std::size_t kMaxWordListEntryChars = 256;

// The entries of a word list, one a line: trimmed of Unicode white space, cut to 256
// characters, blank lines and repeats (compared byte for byte) left out, at most 1000 entries in
// order of first appearance.
std::vector<std::string> parse_word_list(std::string_view text);

}  // namespace folionix::redact
