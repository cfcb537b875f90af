#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/page_label_range.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

// Every page numbered plainly from 1: the stand-in for a document without labels.
inline const PageLabelRange kDefaultLabelRange{"", 0, 1, LabelStyle::Decimal};

// The range covering a page of a list sorted by start; the default range when none does.
PageLabelRange label_range_at(const std::vector<PageLabelRange>& sorted, std::uint64_t page);
// The number a page has under a range.
Result<std::uint32_t> label_number_at(const PageLabelRange& range, std::uint64_t page);
// The numbering text, or the number in decimal when the style cannot write it within a label.
std::string label_number_text_or_decimal(LabelStyle style, std::uint32_t number);

// Gives pages first..last (0-based, inclusive) a new labelling while every later page keeps the
// label it had; ranges that merely continue their predecessor are merged away. `known`: the
// document's page ids when the caller holds them (see page_entries_at).
Result<void> set_page_labels(cos::Document& document, std::uint64_t first_page,
                             std::uint64_t last_page, LabelStyle style, std::string_view prefix,
                             std::uint32_t first_number, KnownPageIds known = {});

}  // namespace folionix::organize
