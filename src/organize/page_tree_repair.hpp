#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// When the page tree lists no page but the file still holds page objects, puts those pages, in
// the order they stand in the file, under a new page-tree root. The number of pages put in; 0
// when the tree already lists pages or the file has none.
Result<std::uint64_t> repair_page_tree(cos::Document& document);

}  // namespace folionix::organize
