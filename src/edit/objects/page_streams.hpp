// The gate of the operations that work on several objects of a page at once: the page's content
// streams read within fixed bounds, so that a hostile page is refused before any real work.
#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

inline constexpr std::size_t kMaxGroupContentStreams = 10000;
inline constexpr std::uint64_t kGroupContentBudget = 128ull << 20;
inline constexpr std::uint64_t kGroupStreamLimit = 64ull << 20;
inline constexpr std::uint64_t kMaxGroupOperations = 100000;
inline constexpr std::size_t kMaxGroupNesting = 1024;

struct PageStream {
    cos::Object element;  // the Contents entry as it stands
    cos::Bytes data;      // decoded
};

// The page's content streams in Contents order, or the refusal of the first bound exceeded.
Result<std::vector<PageStream>> read_page_streams(const cos::Document& document,
                                                  std::uint64_t page_index);

}  // namespace folionix::edit
