#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/line_assembly.hpp"
#include "render/text_types.hpp"

namespace folionix::render {

// True when some item of the line holds right-to-left script.
bool line_needs_bidi(std::span<const TextItem> items, std::span<const std::size_t> positions);

// Reorders a left-to-right assembled line holding right-to-left script with a simplified
// bidirectional algorithm; spaces travel with the items they precede.
AssembledLine reorder_bidi(std::span<const TextItem> items, const AssembledLine& line);

}  // namespace folionix::render
