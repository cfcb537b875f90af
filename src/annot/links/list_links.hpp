#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "annot/links/link_info.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Every link of the document, in page order and within a page in /Annots order. Only reads;
// never fails: elements that can't be read or lack a four-number /Rect are left out.
std::vector<LinkInfo> list_links(const cos::Document& document);

// The links of page `page` of `page_ids` (the document's pages in order), as list_links gives
// them for that page. Reads that page's annotations alone, so a viewer of a large document can
// ask for the pages it shows instead of holding every link.
std::vector<LinkInfo> list_page_links(const cos::Document& document,
                                      std::span<const cos::ObjectId> page_ids, std::size_t page);

// How many links list_links gives, without reading their targets or looks.
std::size_t count_links(const cos::Document& document);

// The page a destination value names: an array (a reference followed) whose first element is a
// reference to one of `page_ids` (number and generation equal) or an integer >= 0. Named
// destinations are not looked up.
std::optional<std::size_t> dest_page_index(const cos::Document& document,
                                           std::span<const cos::ObjectId> page_ids,
                                           const cos::Object& destination);

// The same with what was read when nothing was found: a reference to no listed page gives
// (false, the number of pages), a negative integer (false, its value), anything else (false, 0).
std::pair<bool, std::int64_t> destination_page_index(const cos::Document& document,
                                                     std::span<const cos::ObjectId> page_ids,
                                                     const cos::Object& destination);

}  // namespace folionix::annot
