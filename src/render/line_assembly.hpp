#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

struct AssembledLine {
    std::vector<std::size_t> positions;      // item positions, left to right as read
    std::vector<std::uint8_t> space_before;  // one flag per position; 0 for the first
};

// Orders the items of one line (its segments: the primary range first, then the ranges merged
// into it) from left to right, keeps overlapping segments together, slots in zero-width items,
// decides where spaces go and reorders right-to-left script.
AssembledLine assemble_line(std::span<const TextItem> items, std::span<const Segment> segments,
                            float line_height);

}  // namespace folionix::render
