/*
 * Checks how the list picks one entry or page out of a selection, and when an entry can be
 * previewed. The anchor is used while it is still selected; otherwise the display order decides.
 * The caller works out whether the anchor counts with anchor_selected and passes the answer on to
 * first_selected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/combine/list_selection.hpp"

namespace folionix::ui::combine {
namespace {

TEST(CombineSelection, AnchorAndFirstSelectedEntry) {
    const std::vector<std::uint64_t> order = {7, 3, 9};
    const std::set<std::uint64_t> selection = {9, 3};
    // An anchor that is not selected falls back to the display order, not to the smallest id.
    EXPECT_FALSE(anchor_selected(7, selection));
    EXPECT_EQ(first_selected(false, 7, order, selection), 3u);
    EXPECT_TRUE(anchor_selected(9, selection));
    // A selected anchor wins even though entry 3 comes earlier in the display order.
    EXPECT_EQ(first_selected(true, 9, order, selection), 9u);
    EXPECT_FALSE(anchor_selected(std::nullopt, selection));
    EXPECT_EQ(first_selected(false, 0, order, {}), std::nullopt);
    EXPECT_EQ(first_selected(false, 0, order, {4}), std::nullopt);  // selected but not listed

    const std::set<EntryPage> pages = {{3, 0}, {9, 2}};
    EXPECT_EQ(page_if_selected(EntryPage{9, 2}, pages), EntryPage(9, 2));
    EXPECT_EQ(page_if_selected(EntryPage{9, 0}, pages), std::nullopt);  // the pair, not the entry
    EXPECT_EQ(page_if_selected(std::nullopt, pages), std::nullopt);
}

TEST(CombineSelection, PreviewNeedsAnOpenSoundEntryWithPages) {
    using S = LockState;
    const auto entry = [](std::uint64_t id, S status, std::optional<std::string> problem,
                          std::uint64_t pages) {
        CombineEntry e;
        e.id = id;
        e.lock = status;
        e.problem = std::move(problem);
        e.page_count = pages;
        return e;
    };
    // The first four rows each fail for one reason alone: a password needed to open, a read
    // problem, no pages, a permissions password. Id 1 appears again at the end, so a search that
    // stopped at the first match would wrongly refuse it.
    const std::vector<CombineEntry> entries = {
        entry(1, S::NeedsOpenPassword, std::nullopt, 4),
        entry(2, S::Open, "couldn't read the file", 4),
        entry(3, S::Open, std::nullopt, 0),
        entry(4, S::NeedsPermissionsPassword, std::nullopt, 4),
        entry(5, S::Open, std::nullopt, 2),
        entry(1, S::Open, std::nullopt, 1),  // a later entry with the same id qualifies
    };
    const std::pair<std::uint64_t, bool> cases[] = {
        {1, true}, {2, false}, {3, false}, {4, false}, {5, true}, {6, false},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(entry_previewable(true, id, entries), expected) << id;
    }
    // Entry 5 passes when the first argument is true, so here that flag alone refuses it.
    EXPECT_FALSE(entry_previewable(false, 5, entries));
}

}  // namespace
}  // namespace folionix::ui::combine
