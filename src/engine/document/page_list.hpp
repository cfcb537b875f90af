#pragma once

#include <vector>

#include "cos/document.hpp"
#include "engine/document/page_info.hpp"
#include "pages/page.hpp"

namespace folionix::engine {

// The page records of a document from its pages as pages::catalog_pages (or catalog_page_boxes)
// read them; a damaged tree gives the pages it reaches.
std::vector<PageInfo> page_list(const cos::Document& document,
                                const std::vector<pages::Page>& pages);

}  // namespace folionix::engine
