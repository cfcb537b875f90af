#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "organize/page_label_range.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

// Validates the ranges (in any order) and stores them as a new one-node label tree under the
// catalog; an empty list removes the catalog's labels. The document changes only on success;
// the objects of an earlier tree are left where they are. `known`: the document's page ids when
// the caller holds them (see page_entries_at).
Result<void> write_page_labels(cos::Document& document, const std::vector<PageLabelRange>& ranges,
                               KnownPageIds known = {});

// Whether two neighbours of a list sorted by start share their start.
bool has_repeated_start(const std::vector<PageLabelRange>& sorted);

// Checks that every label of every numbered range fits 1024 bytes and that no page number goes
// past 2^32 - 1. Ranges that start beyond the last page are not checked.
Result<void> check_label_ranges(const std::vector<PageLabelRange>& sorted,
                                std::uint64_t page_count);

// The widest roman numeral (in letters) among the numbers from `low` to `high`.
std::uint64_t widest_roman_length(std::uint64_t low, std::uint64_t high);

}  // namespace folionix::organize
