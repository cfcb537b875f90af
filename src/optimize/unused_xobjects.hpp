#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "optimize/error.hpp"
#include "optimize/options.hpp"

namespace folionix::optimize::images {

// Decoded stream data scanned for names, at most; progress is reported every mark.
inline constexpr std::uint64_t MAX_SCANNED_BYTES = 2ull << 30;
inline constexpr std::uint64_t SCAN_PROGRESS_MARK = 64ull << 20;

// Removes from the XObject dictionaries that belong to one page alone the Image and Form
// entries whose names no stream of the document mentions. Gives up, removing nothing, on a
// stream whose content cannot be read with confidence. The number of entries removed.
Result<std::uint64_t> remove_unused_xobjects(cos::Document& document,
                                             const std::vector<cos::ObjectId>& pages,
                                             const ProgressFn& progress);

}  // namespace folionix::optimize::images
