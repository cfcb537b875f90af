#pragma once

#include <vector>

#include "cos/document.hpp"
#include "engine/document/page_info.hpp"

namespace folionix::engine {

// The page records of a document from its page tree; a damaged tree gives the pages it reaches.
std::vector<PageInfo> page_list(const cos::Document& document);

}  // namespace folionix::engine
