#pragma once

#include <optional>
#include <string_view>

#include "cos/document.hpp"

namespace folionix::engine {

// The first character that the named field's appearance could not draw in its font (it shows
// "?" there), as its widgets record it; none when the whole value was drawn.
std::optional<char32_t> undrawn_field_character(const cos::Document& document,
                                                std::string_view field_name);

}  // namespace folionix::engine
