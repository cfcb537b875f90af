#include "ui/combine/list_selection.hpp"

#include <algorithm>

namespace folionix::ui::combine {

std::optional<EntryPage> page_if_selected(const std::optional<EntryPage>& remembered,
                                          const std::set<EntryPage>& selected_pages) {
    if (remembered && selected_pages.contains(*remembered))
        return remembered;
    return std::nullopt;
}

bool anchor_selected(const std::optional<std::uint64_t>& anchor,
                     const std::set<std::uint64_t>& selection) {
    return anchor && selection.contains(*anchor);
}

std::optional<std::uint64_t> first_selected(bool anchor_is_selected, std::uint64_t anchor,
                                            std::span<const std::uint64_t> display_order,
                                            const std::set<std::uint64_t>& selection) {
    if (anchor_is_selected)
        return anchor;
    for (const std::uint64_t id : display_order) {
        if (selection.contains(id))
            return id;
    }
    return std::nullopt;
}

bool entry_previewable(bool has_target, std::uint64_t id, std::span<const CombineEntry> entries) {
    if (!has_target)
        return false;
    return std::ranges::any_of(entries, [&](const CombineEntry& entry) {
        return entry.id == id && entry.lock == LockState::Open &&
               !entry.problem && entry.page_count > 0;
    });
}

}  // namespace folionix::ui::combine
