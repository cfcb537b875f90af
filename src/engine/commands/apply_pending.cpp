// Kinds whose editing code is not part of this build yet: each fails cleanly, naming the
// operation by its undo name (the words the user knows it by), and leaves the document for the
// commit to discard.
#include <fmt/format.h>

#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {
namespace {

template <typename Op>
Result<void> not_available(const Op& op) {
    return std::unexpected(Error::message(
        fmt::format("{} is not available yet", EditOp{op}.action_name().text)));
}

}  // namespace

Result<void> apply_kind(cos::Document&, const EditOp::TagFormFields& op, ChangeContext&) { return not_available(op); }

}  // namespace folionix::engine
