#pragma once

#include <span>
#include <vector>

#include "pages/page_geometry.hpp"
#include "print/layout.hpp"
#include "print/print_error.hpp"

namespace folionix::print {

// No poster page is cut into more tiles than this.
inline constexpr std::uint64_t kMaxPosterSheets = 1024;
// A grid never has more cells than this.
inline constexpr std::uint64_t kMaxGridCells = 256;

// The sheets that print the layout's pages, given the displayed size of every page of the
// document (its length is the page count). Pages of the layout past the count are dropped; the
// first problem met is returned and nothing is planned then. Pure.
Result<std::vector<Sheet>> plan_sheets(std::span<const pages::DisplaySize> page_sizes,
                                       const Layout& layout);

}  // namespace folionix::print
