/*
 * Builds a comment's review history by picking the replies that carry a state out of its direct
 * replies.
 */
#include "ui/comments/review_history.hpp"

namespace folionix::ui::comments {

std::vector<ReviewStep> review_history(const std::vector<CommentView>& list,
                                       const CommentView& comment) {
    std::vector<ReviewStep> steps;
    if (!comment.id)
        return steps;
    for (const CommentView* reply : replies_of(list, *comment.id)) {
        // Plain text replies are skipped; "Marked" and "Unmarked" count as states here and become
        // steps too.
        if (!reply->state)
            continue;
        steps.push_back({*reply->state, reply->author.value_or(""), reply->text.value_or(""),
                         reply->modified.value_or("")});
    }
    return steps;
}

}  // namespace folionix::ui::comments
