#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "organize/error.hpp"

namespace folionix::organize {

// How the numbers of a label range are written. PrefixOnly is a range without /S: its pages are
// named by the prefix alone.
enum class LabelStyle : std::uint8_t {
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLetters,
    LowerLetters,
    PrefixOnly,
};

// One range of the catalog's page-label tree: pages from `start` on are labelled `prefix`
// followed by `first`, `first` + 1, ... written in `style`, up to the next range's start.
struct PageLabelRange {
    std::string prefix;       // UTF-8; empty when the range has none
    std::int64_t start = 0;   // 0-based page index, the number-tree key
    std::uint32_t first = 1;  // the number of the range's first page, at least 1
    LabelStyle style = LabelStyle::PrefixOnly;

    bool operator==(const PageLabelRange&) const = default;
};

// No label, and no prefix, is ever longer than this many UTF-8 bytes.
inline constexpr std::uint64_t kMaxLabelBytes = 1024;

// Every failure about page labels reads "Page labels could not be processed: <reason>".
Error page_label_error(std::string_view reason);

// The numbering text of `number` without prefix; fails when it would be longer than `limit`
// bytes (never more than 1024 for the roman and letter styles).
Result<std::string> label_number_text(LabelStyle style, std::uint32_t number, std::uint64_t limit);

// The label text of every page of a document with `page_count` pages, from ranges sorted by
// start without repeats. Pages before the first range have no label (empty text). A number that
// its style cannot write within the label size is written in decimal, so this never fails.
std::vector<std::string> page_label_texts(const std::vector<PageLabelRange>& ranges,
                                          std::size_t page_count);

}  // namespace folionix::organize
