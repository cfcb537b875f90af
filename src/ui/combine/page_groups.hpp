#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/combine/combine_state.hpp"

// The combine list as a flat sequence of page rows, so that single pages can move across
// entries; neighbouring pages of one file form one entry again afterwards.
namespace folionix::ui::combine {

struct PageGroup {
    std::optional<std::vector<std::uint64_t>> pages;  // none: the whole entry
    std::uint64_t entry_id = 0;
    std::uint64_t file_key = 0;
    bool operator==(const PageGroup&) const = default;
};

struct WholeRow {
    std::uint64_t entry_id = 0;
};
struct PageRow {
    std::uint64_t file_key = 0;
    std::uint64_t entry_id = 0;
    std::uint64_t position = 0;
    std::uint64_t page = 0;
};
using Row = std::variant<WholeRow, PageRow>;

std::vector<Row> flatten_pages(const std::vector<PageGroup>& groups);
// Whole rows keep their groups; runs of pages of one file become one group, named by the first
// of their entry ids not yet used, else by a fresh id from `next_id`.
std::vector<PageGroup> regroup_pages(const std::vector<Row>& rows,
                                     const std::vector<PageGroup>& before,
                                     const std::function<std::uint64_t()>& next_id);

// One group per entry: its pages when it is readable and its text parses to some pages.
std::vector<PageGroup> page_groups(const std::vector<CombineEntry>& files);
// Rebuilds `files` from the groups, each a copy of the entry it names (or of one of its file).
void apply_page_groups(CombineState& state, const std::vector<PageGroup>& groups);
// "6-4, 1" for [5, 4, 3, 0]: runs of one step either way, 1-based.
std::string page_range_text(const std::vector<std::uint64_t>& pages);
// Joins parts of one file that have become neighbours; records no undo step.
void merge_split_entries(CombineState& state);

}  // namespace folionix::ui::combine
