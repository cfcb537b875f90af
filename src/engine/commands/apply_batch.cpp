#include "base/try.hpp"
#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {

// In order, on the same document and context; the first failure stops the batch. What the
// operations before it did stays on the edited copy, which the commit then discards.
Result<void> apply_kind(cos::Document& document, const EditOp::Batch& op, ChangeContext& context) {
    for (const EditOp& inner : op.operations) {
        FOLIONIX_TRY_VOID(inner.apply(document, context));
        context.page_ids.clear();
    }
    return {};
}

}  // namespace folionix::engine
