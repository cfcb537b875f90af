/*
 * Lends the accessibility checker's ancestor climb to the redaction: the answer passes through as
 * it is, and a failed climb becomes the redaction's own refusal error.
 */
#include "redact/structure/structure_navigation.hpp"

namespace folionix::redact {

Result<std::optional<cos::ObjectId>> page_from_ancestors(const cos::Document& document,
                                                         const cos::Dictionary& element,
                                                         PageMemo& memo) {
    auto found = a11y::page_from_ancestors(document, element, memo);
    if (!found)
        return std::unexpected(RedactError::tags_not_cleanable());
    return *found;
}

}  // namespace folionix::redact
