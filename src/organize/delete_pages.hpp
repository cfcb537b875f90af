#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

// Removes the listed pages (any order, repeats counted once) and keeps what depends on them in
// step: the page-label ranges shift, widgets of removed pages leave the field tree, destinations
// to removed pages are dropped, and the page objects are freed. One page must stay.
Result<void> delete_pages(cos::Document& document, const std::vector<std::uint64_t>& positions);

// The ids of the pages of `all` that are not among `kept`, in page order.
// The ids of the pages that are not deleted, in page order; a page counts as deleted when an
// entry of `deleted` has its object number and generation.
std::vector<cos::ObjectId> remaining_page_ids(const std::vector<PageEntry>& pages,
                                              const std::vector<PageEntry>& deleted);

std::vector<cos::ObjectId> pages_not_kept(const std::vector<PageEntry>& all,
                                          const std::vector<PageEntry>& kept);

// A copy of the array without every reference to `id`; nothing when the value is no array or
// holds no such reference.
std::optional<cos::Array> array_without_reference(const cos::Object* value, cos::ObjectId id);

}  // namespace folionix::organize
