#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"

// What the organise panel's page operations act on, and the blank page it inserts.
namespace folionix::ui::panels {

// The selected pages in ascending order, or the current page alone when none is selected. The
// last of them is the target that insertions follow.
std::vector<std::uint64_t> pages_to_act_on(const std::set<std::uint64_t>& selection,
                                           std::uint64_t current_page);

// A blank page right after `target`, as large as it (each side at least 1 point); Letter when
// the target lies outside the geometry list.
engine::EditOp::InsertBlankPage blank_page_after(std::span<const engine::PageInfo> pages,
                                                 std::uint64_t target);

}  // namespace folionix::ui::panels
