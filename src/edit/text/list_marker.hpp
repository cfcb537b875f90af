#pragma once

#include <cstddef>
#include <string_view>

namespace folionix::edit {

// Trims White_Space except the ideographic space, which stops the trimming.
std::string_view trim_keeping_ideographic(std::string_view text);

// Whether a line of text opens a list item: a bullet, a dash or a number of up to three digits
// with a stop or a bracket, after any white space but the ideographic space.
bool opens_list_item(std::string_view line);

// Where the list marker that `line` opens with ends, as a byte offset into `line` (the text
// after it, past any gap, is the item's); 0 when the line opens no list item.
std::size_t list_marker_end(std::string_view line);

}  // namespace folionix::edit
