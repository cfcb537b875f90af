// Redaction edits: each runs one redaction operation on the working copy, which the session
// keeps only when it succeeds.
#include "engine/commands/apply_kinds.hpp"
#include "redact/apply.hpp"
#include "redact/marks.hpp"

namespace folionix::engine {
namespace {

template <typename T>
Result<void> redacted(const redact::Result<T>& result) {
    if (!result)
        return std::unexpected(Error::wrapped(Error::Kind::Redaction, result.error().to_string()));
    return {};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::ApplyRedactions& op,
                        ChangeContext&) {
    if (!op.pages)
        return redacted(redact::apply_redactions(document, std::nullopt));
    return redacted(redact::apply_redactions(document, std::span<const std::uint64_t>(*op.pages)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RemoveRedactionMarks&,
                        ChangeContext&) {
    return redacted(redact::remove_marks(document, std::nullopt));
}

}  // namespace folionix::engine
