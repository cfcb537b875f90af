#pragma once

#include <span>
#include <string>
#include <string_view>

#include "annot/comment_list.hpp"
#include "engine/commands/comment_summary_order.hpp"

namespace folionix::engine {

// The comments summary as text: the heading "Summary of Comments on {name}", then every
// top-level comment (replies and review-state marks are listed under the comment they answer)
// in the chosen order. In page order a "Page {n}" heading opens each page's comments; in the
// other orders each entry names its page. Every entry keeps its number on its own page.
std::string comment_summary_text(std::string_view document_name,
                                 std::span<const annot::Comment> comments,
                                 CommentSummaryOrder order);

}  // namespace folionix::engine
