#pragma once

#include <cstdint>

#include "annot/annot_error.hpp"
#include "annot/comment_address.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Whether the stored comment carries the Locked flag.
bool is_locked(const cos::Document& document, cos::ObjectId id);

// The comment's ids, refusing a locked comment with "the comment is locked".
Result<CommentIds> find_unlocked(cos::Document& document, std::uint64_t page,
                                 std::uint64_t position);

}  // namespace folionix::annot
