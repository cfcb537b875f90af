#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compare/text_comparison.hpp"
#include "engine/output/compare_documents.hpp"
#include "ui/canvas/compare_highlight.hpp"

// What a comparison shows: coloured marks on both files, the rows of its result list and the
// counts of its legend.
namespace folionix::ui::compare {

inline constexpr std::uint32_t kInsertedColour = 0xff4cbf33;  // #33bf4c
inline constexpr std::uint32_t kDeletedColour = 0xff3f3fe5;   // #e53f3f
inline constexpr std::uint32_t kReplacedColour = 0xfff27233;  // #3372f2
inline constexpr std::uint32_t kVisualColour = 0xff1a8cf0;    // #f08c1a

// The result list shows at most this many rows.
inline constexpr std::size_t kMaxDifferenceRows = 2000;

std::uint32_t kind_colour(folionix::compare::ChangeKind kind);

// The visual regions (in the user space of the newer file's pages) on the shown pages, as the
// marks and the words are measured: points from the shown page's top-left corner, y down. A
// region of a page the file doesn't have, or that can't be placed, is left out.
std::vector<engine::VisualDifference> regions_on_shown_pages(
    std::span<const engine::PageInfo> newer_pages,
    std::span<const engine::VisualDifference> visual);

// The new file's marks: every difference's words in its kind's colour, then each visual region
// that overlaps none of them (touching counts) in the visual colour.
std::vector<canvas::CompareHighlight> new_file_highlights(
    std::span<const folionix::compare::Change> changes,
    std::span<const engine::VisualDifference> visual);

// The old file's marks: the words deleted or replaced (inserted ones have no place there), then
// the visual regions overlapping none of them.
std::vector<canvas::CompareHighlight> old_file_highlights(
    std::span<const folionix::compare::Change> changes,
    std::span<const engine::VisualDifference> visual);

// A list row: + "new", − "old", or "old" → "new".
std::string difference_row_text(const folionix::compare::Change& change);

// Replaced, Inserted, Deleted, then the visual regions.
std::array<std::uint64_t, 4> legend_counts(std::span<const folionix::compare::Change> changes,
                                           std::size_t visual);

// "The text is the same", "1 difference found" or "{n} differences found" (translated).
std::string differences_found(std::size_t count);

}  // namespace folionix::ui::compare
