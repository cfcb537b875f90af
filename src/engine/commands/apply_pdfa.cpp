// Saving as PDF/A: the automatic repairs on the commit's working copy, so a repair that stops
// half-way leaves the document as it was.
#include "engine/commands/apply_kinds.hpp"
#include "preflight/fixes.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::ConvertToPdfA& op, ChangeContext&) {
    const auto fixed =
        preflight::fix_pdfa(document, op.pdfa3 ? preflight::PdfaLevel::A3b : preflight::PdfaLevel::A2b);
    if (!fixed) return std::unexpected(Error::wrapped(Error::Kind::Editing, fixed.error().to_string()));
    return {};
}

}  // namespace folionix::engine
