#include "annot/links/layer_states.hpp"

#include <algorithm>
#include <optional>

namespace folionix::annot {

LayerStates read_layer_states(const cos::Document& document, const cos::Dictionary& action) {
    LayerStates result;
    if (const cos::Object* state = action.get("State")) {
        const cos::SharedObject resolved = document.resolve(*state);
        if (const cos::Array* elements = resolved->as_array()) {
            std::optional<LayerOp> op;
            const std::size_t count = std::min(elements->size(), kMaxLayerStateElements);
            for (std::size_t i = 0; i < count; ++i) {
                const cos::Object& element = (*elements)[i];
                if (const auto name = element.as_name()) {
                    op = *name == "ON"       ? std::optional(LayerOp::On)
                         : *name == "OFF"    ? std::optional(LayerOp::Off)
                         : *name == "Toggle" ? std::optional(LayerOp::Toggle)
                                             : std::nullopt;
                } else if (const auto id = element.as_reference(); id && op) {
                    result.changes.emplace_back(*op, *id);
                }
            }
        }
    }
    if (const cos::Object* preserve = action.get("PreserveRB")) {
        result.preserve_radio = document.resolve(*preserve)->as_bool().value_or(true);
    }
    return result;
}

}  // namespace folionix::annot
