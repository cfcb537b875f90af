#pragma once

#include <cstdint>
#include <optional>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// The image of a picture signature or initials stamp; none for any other comment.
Result<std::optional<cos::ObjectId>> stamp_picture(const cos::Document& document,
                                                   std::uint64_t page, std::uint64_t position);

// The recorded orientation of the comment's picture: 0, 90, 180 or 270.
Result<std::uint32_t> stamp_picture_rotation(const cos::Document& document, std::uint64_t page,
                                             std::uint64_t position);

// Turns a picture stamp to the orientation (absolute, not added to an earlier turn) through the
// Matrix of its normal appearance. Angles other than 90, 180 and 270 change nothing.
Result<void> rotate_stamp(cos::Document& document, std::uint64_t page, std::uint64_t position,
                          std::int64_t angle);

}  // namespace folionix::annot
