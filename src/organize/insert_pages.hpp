#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/page_copies.hpp"

namespace folionix::organize::import {

// Copies the source pages to `position` of the target (past the end: the end) and, when the
// source has bookmarks, adds one closed top-level bookmark named `name` that holds them, placed
// among the target's bookmarks by the pages they lead to. Copies merge with equal objects the
// target already has; unless `keep_field_names`, clashing field names are renamed.
Result<InsertedPages> insert_pages_from(cos::Document& target,
                                        std::shared_ptr<const cos::Document> source,
                                        std::string_view name,
                                        const std::vector<std::uint64_t>& pages,
                                        std::uint64_t position, bool keep_field_names);

}  // namespace folionix::organize::import
