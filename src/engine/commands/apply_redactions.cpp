// Redaction and hidden-information edits: each runs one operation on the working copy, which the session
// keeps only when it succeeds.
#include "engine/commands/apply_kinds.hpp"
#include "redact/apply.hpp"
#include "redact/marks.hpp"
#include "redact/sanitize/remove.hpp"

namespace folionix::engine {
namespace {

// The success value is dropped, since the engine only needs to know whether the operation worked.
// A failure keeps its own text but is filed under the Redaction kind.
template <typename T>
Result<void> redacted(const redact::Result<T>& result) {
    if (!result)
        return std::unexpected(Error::wrapped(Error::Kind::Redaction, result.error().to_string()));
    return {};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::ApplyRedactions& op,
                        ChangeContext&) {
    // A missing page list and an empty one are passed on differently: the first as nullopt, the
    // second as a span of length zero.
    if (!op.pages)
        return redacted(redact::apply_redactions(document, std::nullopt));
    // The span only borrows the operation's page list, which outlives this call.
    return redacted(redact::apply_redactions(document, std::span<const std::uint64_t>(*op.pages)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RemoveRedactionMarks&,
                        ChangeContext&) {
    return redacted(redact::remove_marks(document, std::nullopt));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RemoveHiddenInformation& op,
                        ChangeContext&) {
    std::vector<redact::sanitize::HiddenCategory> categories;
    // Each number is checked before the cast, so no value outside the enum's range gets through.
    // Numbers at or above kHiddenCategories are skipped without an error; the rest keep their
    // order and any repeats.
    for (const std::uint8_t option : op.options) {
        if (option < redact::sanitize::kHiddenCategories)
            categories.push_back(static_cast<redact::sanitize::HiddenCategory>(option));
    }
    return redacted(redact::sanitize::remove_hidden_information(document, categories));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SanitizeDocument&, ChangeContext&) {
    return redacted(redact::sanitize::sanitize_document(document));
}

}  // namespace folionix::engine
