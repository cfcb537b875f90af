#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"

namespace folionix::engine {

// Parity: 0 every page, 1 odd indices (even page numbers), 2 even indices (odd page numbers).
// Orientation: 0 any, 1 landscape (wider than high), 2 portrait (at least as high as wide).
// Other values choose nothing out.
std::vector<std::uint64_t> filter_pages(std::span<const PageInfo> pages,
                                        std::span<const std::uint64_t> indices,
                                        std::uint8_t parity, std::uint8_t orientation);

}  // namespace folionix::engine
