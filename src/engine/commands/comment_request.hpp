#pragma once

#include "annot/edit/new_comment.hpp"
#include "engine/commands/edit_records.hpp"

namespace folionix::engine {

// The library's request for a comment a tool made.
annot::NewComment comment_request(const NewComment& comment);

}  // namespace folionix::engine
