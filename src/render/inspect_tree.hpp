#pragma once

#include <cstddef>

namespace folionix::render::inspect {

// The inspection reads the program's own objects directly: they already keep dictionary entries
// and array elements in document order. Objects read through the page renderer's parser are
// turned into them, and nesting deeper than this fails that conversion instead of being walked.
inline constexpr std::size_t max_tree_depth = 100;

}  // namespace folionix::render::inspect
