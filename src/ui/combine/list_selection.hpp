#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "ui/combine/combine_entry.hpp"

namespace folionix::ui::combine {

// A page of an entry: (entry id, page index).
using EntryPage = std::pair<std::uint64_t, std::uint64_t>;

// The remembered page when that very pair is among the selected pages.
std::optional<EntryPage> page_if_selected(const std::optional<EntryPage>& remembered,
                                          const std::set<EntryPage>& selected_pages);

// Whether there is an anchor and its entry is selected.
bool anchor_selected(const std::optional<std::uint64_t>& anchor,
                     const std::set<std::uint64_t>& selection);

// The entry a list action applies to: the anchor when it is selected, otherwise the first
// selected id in display order; none when nothing qualifies.
std::optional<std::uint64_t> first_selected(bool anchor_is_selected, std::uint64_t anchor,
                                            std::span<const std::uint64_t> display_order,
                                            const std::set<std::uint64_t>& selection);

// Whether the page preview can open for entry `id`: there is a target, and the entry exists,
// opens without a password or restriction, has no problem and has pages.
bool entry_previewable(bool has_target, std::uint64_t id, std::span<const CombineEntry> entries);

}  // namespace folionix::ui::combine
