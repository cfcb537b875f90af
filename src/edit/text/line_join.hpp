#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "spelling/dictionary.hpp"

namespace folionix::edit {

// How a paragraph's text joins one of its lines to the text before it.
enum class LineJoin {
    Space,       // one space between
    Direct,      // nothing between: CJK text, which has no spaces between its words
    Hyphenated,  // the hyphen that broke a word at the line's end goes ("hyphen-" "ation")
    Compound,    // the line ends in a compound word's own hyphen, which stays ("mixed-" "mode")
};

// Whether the hyphen that ends `before` belongs to the word it breaks, which the next line's
// text `next` ends: the word joined without it is not one of the dictionary's, its two halves
// are, or the dictionary lists the word with its hyphen. A soft hyphen never does, nor a word
// that isn't letters, nor any word without a dictionary.
bool keeps_line_end_hyphen(std::string_view before, std::string_view next,
                           const spelling::Dictionary* dictionary);

// Joins a paragraph's lines one after the other, a line-end hyphen judged in the paragraph's
// language: the dictionary for it among those given (the installed ones by default, loaded by
// the first hyphen that needs them), found from the paragraph's first words.
class LineJoiner {
public:
    LineJoiner() = default;
    explicit LineJoiner(std::span<const spelling::Dictionary> dictionaries)
        : dictionaries_(dictionaries) {}

    // How `next` (trimmed) joins `before`, the paragraph's lines before it joined so.
    LineJoin join(std::string_view before, std::string_view next);

private:
    const spelling::Dictionary* dictionary(std::string_view before, std::string_view next);

    std::optional<std::span<const spelling::Dictionary>> dictionaries_;
    // Once the text before a join is long enough to tell the language alone, it stays.
    std::optional<const spelling::Dictionary*> settled_;
};

}  // namespace folionix::edit
