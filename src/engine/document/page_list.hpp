#pragma once

#include <vector>

#include "cos/document.hpp"
#include "engine/document/page_info.hpp"
#include "pages/page.hpp"

namespace folionix::engine {

// The page records of a document from its page tree; a damaged tree gives the pages it reaches.
std::vector<PageInfo> page_list(const cos::Document& document);
// The same from pages already read by pages::catalog_pages.
std::vector<PageInfo> page_list(const cos::Document& document,
                                const std::vector<pages::Page>& pages);

}  // namespace folionix::engine
