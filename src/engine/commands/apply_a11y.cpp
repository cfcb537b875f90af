// The tagging edits: each works on the session's working copy, which the commit drops when an
// edit refuses part-way.
#include "a11y/tags/auto_tag.hpp"
#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::AutoTagText&, ChangeContext&) {
    auto tagged = a11y::tags::auto_tag_text(document);
    if (!tagged) return std::unexpected(Error::message(tagged.error().to_string()));
    return {};
}

}  // namespace folionix::engine
