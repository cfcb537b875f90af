#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {

Result<void> EditOp::apply(cos::Document& document, ChangeContext& context) const {
    return std::visit([&](const auto& op) { return apply_kind(document, op, context); }, data);
}

}  // namespace folionix::engine
