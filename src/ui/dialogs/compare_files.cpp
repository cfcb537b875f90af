/*
 * Lists the documents the active one can be compared with and settles which of them is chosen. The
 * list compare_candidates builds from the tabs is what settle_compare_selection checks a choice
 * against.
 */
#include "ui/dialogs/compare_files.hpp"

#include <algorithm>

namespace folionix::ui::dialogs {

std::vector<CompareCandidate> compare_candidates(const std::vector<OpenTabDocument>& tabs,
                                                 std::uint64_t active_document) {
    std::vector<CompareCandidate> candidates;
    for (const OpenTabDocument& tab : tabs) {
        if (!tab.in_session || tab.document == active_document)
            continue;
        // Several tabs may hold one document, and the first of them names the row. Tabs 5, 7, 5, 9
        // with 7 active give 5, 9.
        const bool listed = std::ranges::any_of(
            candidates, [&](const CompareCandidate& c) { return c.document == tab.document; });
        if (!listed)
            candidates.push_back({tab.document, tab.name});
    }
    return candidates;
}

std::optional<std::uint64_t> settle_compare_selection(
    std::optional<std::uint64_t> selection, const std::vector<CompareCandidate>& candidates) {
    if (selection && std::ranges::any_of(candidates, [&](const CompareCandidate& c) {
            return c.document == *selection;
        }))
        return selection;
    // front() below needs at least one candidate.
    if (candidates.empty())
        return std::nullopt;
    return candidates.front().document;
}

}  // namespace folionix::ui::dialogs
