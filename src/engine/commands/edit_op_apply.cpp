#include "base/try.hpp"
#include "engine/commands/apply_kinds.hpp"

namespace folionix::engine {

Result<void> EditOp::apply(cos::Document& document, ChangeContext& context) const {
    // A value no installed face drew asks other readers to make the form's appearances. Once
    // no field is left so, the form draws its own again, whichever change got it there: a
    // fill, a reset, an import, a calculation or a script. Only then, so that a flag the
    // opening kept for a field no face draws is not tried again at every change.
    const bool undrawn_before = asks_for_undrawn_fields(document);
    FOLIONIX_TRY_VOID(
        std::visit([&](const auto& op) { return apply_kind(document, op, context); }, data));
    return undrawn_before ? settle_asked_appearances(document, context) : Result<void>{};
}

}  // namespace folionix::engine
