#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id.hpp"

namespace folionix::annot {

// What a SetOCGState action does to the optional-content layers it names, in its order.
enum class LayerOp : std::uint8_t { On, Off, Toggle };
struct LayerStates {
    std::vector<std::pair<LayerOp, cos::ObjectId>> changes;
    bool preserve_radio = true;  // /PreserveRB: radio-button groups keep one layer shown
    bool operator==(const LayerStates&) const = default;
};

// A damaged /State array yields what can be read of it, at most this many elements.
inline constexpr std::size_t kMaxLayerStateElements = 1024;

// The /State and /PreserveRB of a SetOCGState action dictionary, from links and buttons alike.
LayerStates read_layer_states(const cos::Document& document, const cos::Dictionary& action);

}  // namespace folionix::annot
