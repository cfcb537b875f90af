#pragma once

#include <string>
#include <vector>

#include "ui/comments/comment_filter.hpp"

namespace folionix::ui::comments {

// One review step of a comment: the state a reply set, who set it and what it said.
struct ReviewStep {
    std::string state;
    std::string author;  // empty when the reply names none
    std::string text;    // empty when the reply has none
    std::string date;    // the reply's stored PDF date; empty when it has none
    bool operator==(const ReviewStep&) const = default;
};

// The replies to this comment that carry a state, in list order. A comment without an id has
// no history.
std::vector<ReviewStep> review_history(const std::vector<CommentView>& list,
                                       const CommentView& comment);

}  // namespace folionix::ui::comments
