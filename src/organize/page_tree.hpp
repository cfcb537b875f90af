#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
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

// The page ids of the document as it stands, in order, handed over by a caller that keeps them
// (the session does, for each state), so that an edit of a few pages need not walk a large tree.
// Empty: not known.
using KnownPageIds = std::span<const cos::ObjectId>;

// The entries of the pages at `positions`, in that order, taken from `known` and each page's
// /Parent chain instead of a walk. None when that is not sure to give what the walk gives: nothing
// known, a position outside the list, a root whose /Count disagrees with it, or a page that is
// not a leaf or whose chain does not reach the root through nodes listing it. The caller then
// walks the tree.
std::optional<std::vector<PageEntry>> known_entries_at(const cos::Document& document,
                                                       KnownPageIds known,
                                                       const std::vector<std::uint64_t>& positions);
// The entries of the pages at `positions`, in that order: from `known` where that is sure,
// otherwise from a walk, with the positions checked as check_positions does.
Result<std::vector<PageEntry>> page_entries_at(const cos::Document& document,
                                               const std::vector<std::uint64_t>& positions,
                                               KnownPageIds known = {});
// The number of pages: the known list's when the root's /Count agrees with it, else walked.
Result<std::uint64_t> page_count(const cos::Document& document, KnownPageIds known);
Result<std::uint64_t> page_count(const cos::Document& document);
// The catalog's /Pages reference.
Result<cos::ObjectId> page_tree_root(const cos::Document& document);
// Rewrites the tree as one level under the root with the pages in list order, each page holding
// the attributes it inherited.
Result<void> write_page_tree(cos::Document& document, const std::vector<PageEntry>& pages);

// Point a catalog (or any dictionary object) at a new metadata stream or page-label number tree:
// the key becomes a reference to `target` with generation 0 in a stored copy of the object.
Result<void> set_metadata_reference(cos::Document& document, std::uint32_t number,
                                    std::uint16_t generation, std::uint32_t target);
Result<void> set_page_labels_reference(cos::Document& document, std::uint32_t number,
                                       std::uint16_t generation, std::uint32_t target);

// The page's effective /Rotate in 0..359 (not rounded to a multiple of 90).
Result<std::uint32_t> page_rotation(const cos::Document& document, std::uint64_t position);
// A /Rotate value as whole degrees in 0..359: integers, finite reals without a fraction, a
// reference followed; anything else is 0.
std::uint32_t rotation_degrees(const cos::Document& document, const cos::Object& value);

// Whether a destination (or a dictionary with /D) is an explicit destination to one of the
// pages. Named destinations are not resolved here.
bool destination_targets_pages(const cos::Document& document, const cos::Object& destination,
                               const cos::ObjectIdSet& pages);
// The page an explicit destination (or a dictionary with /D) names by reference.
std::optional<cos::ObjectId> destination_page_id(const cos::Document& document,
                                                 const cos::Object& destination);

// The first listed position that is not a page of `pages`, as the error callers report.
Result<void> check_positions(const std::vector<PageEntry>& pages,
                             const std::vector<std::uint64_t>& positions);
// The positions sorted ascending without repeats.
std::vector<std::uint64_t> sorted_positions(std::vector<std::uint64_t> positions);

}  // namespace folionix::organize
