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

// What the characters beside the hyphen that ends `before` tell of it, `next` the line after:
// it stays beside a digit (a range, a minus sign) and before a capital (a compound of names,
// unless both halves are in capitals); it goes when it is a soft hyphen or no word comes before
// it. None when only the paragraph's dictionary can tell.
std::optional<bool> line_end_hyphen_by_its_neighbours(std::string_view before,
                                                      std::string_view next);

// Whether the hyphen that ends `before` belongs to the word it breaks, which the next line's
// text `next` ends: what its neighbours tell, else it goes only when the dictionary knows the
// word joined without it and does not list it with its hyphen. Without a dictionary a hyphen
// between lowercase letters goes.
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
    // keeps_line_end_hyphen by the chosen dictionary and by each other one of its language.
    bool keeps_in_every_spelling(std::string_view before, std::string_view next,
                                 const spelling::Dictionary* chosen) const;

    std::optional<std::span<const spelling::Dictionary>> dictionaries_;
    // Once the text before a join is long enough to tell the language alone, it stays.
    std::optional<const spelling::Dictionary*> settled_;
};

}  // namespace folionix::edit
