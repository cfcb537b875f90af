#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// The first character that the named field's appearance could not draw in its font (it shows
// "?" there), as its widgets record it; none when the whole value was drawn.
std::optional<char32_t> undrawn_field_character(const cos::Document& document,
                                                std::string_view field_name);

// One note for each field whose appearance could not draw a character of its value in its font
// (it shows "?" there), naming the field and that character, in field order.
std::vector<std::string> undrawn_field_notes(const cos::Document& document);

// The first character that the standard fonts could not draw in the appearance of a comment
// (it shows "?" there), as the comment records it: the comment at `position` of the page's
// annotations, or with no position the one added last there (its popup not counted). None when
// its text was drawn whole or there is no such comment.
std::optional<char32_t> undrawn_comment_character(const cos::Document& document,
                                                  std::uint64_t page,
                                                  std::optional<std::uint64_t> position);

}  // namespace folionix::engine
