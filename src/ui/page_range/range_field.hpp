#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The organise panel's page-range field as a tab keeps it between frames, and the rules that
// keep its text and the tab's page selection in step.
namespace folionix::ui::page_range {

struct RangeField {
    std::string text;
    std::optional<std::string> error;  // shown under the field, translated
    std::vector<std::uint64_t> pages;  // the selection `text` was last written from, ascending
};

// Rewrites the text from the selection when the selection changed since the text was written
// (elsewhere: in the grid, by a command). While nothing changes the typed text stays.
void follow_selection(RangeField& field, const std::set<std::uint64_t>& selection);

// What the range row reported this frame.
struct RowOutcome {
    std::optional<std::vector<std::uint64_t>> picked{};  // a page set chosen from the menu
    bool escape = false;
    bool committed = false;
};

// Applies the row's outcome, the first that holds: a picked set, Escape, a committed text. Gives
// the pages to select (ascending) when the selection is to change. A text that does not parse
// keeps the text and the selection and sets the error.
std::optional<std::vector<std::uint64_t>> apply_outcome(RangeField& field, RowOutcome outcome,
                                                        const std::set<std::uint64_t>& selection,
                                                        std::uint64_t page_count);

}  // namespace folionix::ui::page_range
