// The first steps every comment edit shares: finding the comment and refusing a locked one.
#include "annot/edit/edit_recipe.hpp"

#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"

namespace folionix::annot {

bool is_locked(const cos::Document& document, cos::ObjectId id) {
    return (annotation_flags(document, id.number) & kLockedFlag) != 0;
}

Result<CommentIds> find_unlocked(cos::Document& document, std::uint64_t page,
                                 std::uint64_t position) {
    auto ids = comment_id(document, page, position);
    if (!ids)
        return ids;
    if (is_locked(document, ids->annotation))
        return std::unexpected(AnnotError::message("the comment is locked"));
    return ids;
}

}  // namespace folionix::annot
