/*
 * Finds an open snapshot tab that already holds the wanted bytes and names signed versions,
 * working only on what is passed in.
 */
#include "ui/sign_ui/snapshot_tabs.hpp"

#include <algorithm>

namespace folionix::ui::sign_ui {

std::optional<std::size_t> reusable_snapshot_tab(std::span<const SnapshotCandidate> tabs,
                                                 cos::ByteView wanted,
                                                 std::string_view current_name, bool revision) {
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const SnapshotCandidate& tab = tabs[i];
        // The cheap marker test comes first, so bytes are compared only for snapshots of the right
        // kind.
        if (tab.marker == nullptr || tab.marker->is_revision != revision)
            continue;
        if (!std::ranges::equal(tab.bytes, wanted))
            continue;
        // A matching name ends the search; a match in bytes alone is only remembered, so a later
        // tab with the right name still wins.
        if (tab.marker->from == current_name)
            return i;
        if (!first)
            first = i;
    }
    return first;
}

std::string signed_version_name(std::string_view document_name) {
    std::string_view stem = document_name;
    while (stem.ends_with(".pdf"))
        stem.remove_suffix(4);
    while (stem.ends_with(".PDF"))
        stem.remove_suffix(4);
    return std::string(stem) + " (signed version).pdf";
}

}  // namespace folionix::ui::sign_ui
