#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "tolvo/ui/docking/dock_state.hpp"
#include "tolvo/ui/docking/geometry.hpp"

// The arithmetic of a dock stack and of the handles between dock nodes. A stack entry's stored
// height is a weight: open entries share the body room in proportion to their weights, so a
// resize moves room between two neighbours and leaves the others where they were.
namespace folionix::ui::docking {

namespace model = tolvo_ui::docking;

// Weights are confined to this range; an entry without a stored height weighs the minimum
// panel size.
inline constexpr double kMaxStackWeight = 1'000'000;
float stack_weight(const model::StackEntry& entry, float min_panel_size);

struct StackEntryBoxes {
    model::Box header;
    model::Box body;                // zero height for a closed entry
    std::optional<model::Box> band;  // the resize band under an open entry's body
};

struct StackBoxes {
    std::vector<StackEntryBoxes> entries;
    float room = 0;          // body room shared by the open entries
    float total_weight = 0;  // of the open entries
};

// Headers of at most `header_height` (less when they do not all fit), then the body room shared
// by weight among the open entries; a 2-point band around each open body's bottom edge when
// there is any body room.
StackBoxes stack_boxes(const model::Stack& stack, const model::Box& box, float header_height,
                       float min_panel_size);

// The allowed extent of a split's first child, or of a stack entry against its partner, given
// the room and the two sides' limits. When both minimums do not fit they shrink in proportion;
// maximums count only while they leave a non-empty range.
struct ExtentRange {
    float low = 0;
    float high = 0;
};
ExtentRange extent_range(float room, float first_min, float first_max, float second_min,
                         float second_max);

// The two weights after the handle under entry `a` moved by `change` points against its partner
// `b`: the pair keeps its total weight, so the other entries keep their heights. `pixels_per_weight`
// is the stack's room over its total weight; none when it is not positive or nothing moves.
struct PairWeights {
    double entry = 0;
    double partner = 0;
};
struct StackPair {
    float entry_weight = 0;
    float partner_weight = 0;
    float entry_min = 0, entry_max = 0;      // entry panel's height limits
    float partner_min = 0, partner_max = 0;  // partner panel's height limits
};
std::optional<PairWeights> resized_pair(const StackPair& pair, float pixels_per_weight,
                                        float min_panel_size, float change);

// The range of the handle of such a pair and its current value, in points.
ExtentRange pair_range(const StackPair& pair, float pixels_per_weight, float min_panel_size);

}  // namespace folionix::ui::docking
