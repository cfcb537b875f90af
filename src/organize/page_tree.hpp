#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// The entries a page takes from the page-tree nodes above it, in the order they are looked for.
inline constexpr std::array<std::string_view, 4> INHERITABLE_KEYS = {"Resources", "MediaBox",
                                                                     "CropBox", "Rotate"};

// A walk of the page tree gives up after this many distinct nodes (damaged or hostile files).
inline constexpr std::size_t MAX_PAGE_TREE_NODES = 1'000'000;

// One page as the walk finds it: its id and the effective values of the inheritable entries
// (copies of the stored values; a reference stays a reference), at most one pair per key.
struct PageEntry {
    cos::ObjectId id;
    std::vector<std::pair<std::string, cos::Object>> inherited;

    const cos::Object* find(std::string_view key) const;
};

// The pages in document order. Unreadable nodes, kids that are not references, repeats and
// cycles are passed over; only a missing page tree is an error.
Result<std::vector<PageEntry>> collect_page_ids(const cos::Document& document);
Result<std::uint64_t> page_count(const cos::Document& document);
// The catalog's /Pages reference.
Result<cos::ObjectId> page_tree_root(const cos::Document& document);
// Rewrites the tree as one level under the root with the pages in list order, each page holding
// the attributes it inherited.
Result<void> write_page_tree(cos::Document& document, const std::vector<PageEntry>& pages);

// The page's effective /Rotate in 0..359 (not rounded to a multiple of 90).
Result<std::uint32_t> page_rotation(const cos::Document& document, std::uint64_t position);
// A /Rotate value as whole degrees in 0..359: integers, finite reals without a fraction, a
// reference followed; anything else is 0.
std::uint32_t rotation_degrees(const cos::Document& document, const cos::Object& value);

// Whether a destination (or a dictionary with /D) is an explicit destination to one of the
// pages. Named destinations are not resolved here.
bool destination_targets_pages(const cos::Document& document, const cos::Object& destination,
                               const std::vector<cos::ObjectId>& pages);
// The page an explicit destination (or a dictionary with /D) names by reference.
std::optional<cos::ObjectId> destination_page_id(const cos::Document& document,
                                                 const cos::Object& destination);

// The first listed position that is not a page of `pages`, as the error callers report.
Result<void> check_positions(const std::vector<PageEntry>& pages,
                             const std::vector<std::uint64_t>& positions);
// The positions sorted ascending without repeats.
std::vector<std::uint64_t> sorted_positions(std::vector<std::uint64_t> positions);

}  // namespace folionix::organize
