#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "organize/object_store.hpp"
#include "organize/page_label_range.hpp"

namespace folionix::organize {

// Whatever a file holds, reading its label tree stops at these bounds and reports the breach.
inline constexpr std::uint64_t kLabelEntryBudget = 200'000;       // nodes, kids and pairs
inline constexpr std::uint64_t kLabelPrefixBudget = 4 * 1024 * 1024;  // decoded prefix bytes
inline constexpr int kMaxLabelTreeDepth = 32;                      // levels of /Kids below the root
inline constexpr std::size_t kMaxLabelReferenceChain = 32;         // references followed in a row
inline constexpr std::size_t kMaxRawPrefixBytes = 2050;

// The state of one reading of a label tree.
struct LabelTreeReader {
    explicit LabelTreeReader(const cos::Document& doc) : document(doc) {}

    const cos::Document& document;
    std::uint64_t entry_budget = kLabelEntryBudget;
    std::uint64_t prefix_budget = kLabelPrefixBudget;
    cos::ObjectIdSet visited;  // tree nodes reached by reference
    std::vector<PageLabelRange> ranges;  // in the order met
};

// The document's label ranges sorted by start; where several entries name the same page the one
// met last wins. No tree (or no catalog) gives an empty list.
Result<std::vector<PageLabelRange>> read_page_labels(const cos::Document& document);

// The steps of one reading; each adds what it finds to the reader's ranges.
Result<void> read_label_node(LabelTreeReader& reader, const cos::Object& node, int depth);
Result<void> read_label_node_entries(LabelTreeReader& reader, const cos::Object& node, int depth);
Result<void> read_label_kids(LabelTreeReader& reader, const cos::Object& kids, int depth);
Result<void> read_label_nums(LabelTreeReader& reader, const cos::Object& nums);
Result<void> read_label_dict(LabelTreeReader& reader, const cos::Object& label, std::int64_t key);

}  // namespace folionix::organize
