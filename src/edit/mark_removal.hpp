#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/page_mark_kind.hpp"

namespace folionix::edit {

// Removes the marks of one kind from the listed pages, and the wraps left at the end of their
// content with nothing drawn after them any more. Returns the number of mark streams removed
// (wraps not counted). Every index is checked before anything changes.
Result<std::uint64_t> remove_page_marks(cos::Document& document,
                                        const std::vector<std::uint64_t>& page_indices,
                                        PageMarkKind kind);

}  // namespace folionix::edit
