#pragma once

#include <cstdint>
#include <string_view>

namespace folionix::engine {

// The three figures of the word count for one text.
struct TextCounts {
    std::uint64_t words = 0;
    std::uint64_t characters = 0;  // Unicode scalar values
    std::uint64_t characters_without_spaces = 0;

    bool operator==(const TextCounts&) const = default;
};

// Counts a UTF-8 text: a word is a word-boundary segment holding a letter or a digit.
TextCounts count_text(std::string_view text);

}  // namespace folionix::engine
