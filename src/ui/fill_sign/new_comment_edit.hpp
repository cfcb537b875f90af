#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"

// The edit that adds a comment with the default look of its kind.
namespace folionix::ui::fill_sign {

// The colour, border width and fill a new comment of the geometry's kind starts with; the
// geometry, the contents, a copy of the author and the page are carried as given. Opacity is
// always full.
engine::EditOp new_comment_edit(std::uint64_t page, engine::NewComment::Geometry shape,
                                std::string contents, std::string_view author);

// The colour of a standard stamp by its index; indices past the table are blue.
engine::Colour standard_stamp_colour(std::uint8_t stamp);

}  // namespace folionix::ui::fill_sign
