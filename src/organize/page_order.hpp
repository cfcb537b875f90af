#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

// Moves the listed pages, as one block in page order, to `to` counted among the pages that stay
// (beyond the end: the end). The tree is written flat even when nothing moves.
Result<void> move_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                        std::uint64_t to);
// Turns each listed page by a multiple of 90 degrees; a page listed twice turns twice. `known`:
// the document's page ids when the caller holds them (see page_entries_at).
Result<void> rotate_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                          std::int64_t degrees, KnownPageIds known = {});
// Reverses the order of the listed pages among their own places; the others stay.
Result<void> reverse_pages(cos::Document& document, const std::vector<std::uint64_t>& positions);
// A page with nothing on it, of the given size, before `position` (beyond the end: appended).
Result<cos::ObjectId> insert_blank_page(cos::Document& document, std::uint64_t position,
                                        double width, double height);

}  // namespace folionix::organize
