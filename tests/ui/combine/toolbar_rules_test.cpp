/*
 * Toolbar button states and the remove tooltip are worked out from a combine state alone. Each
 * test starts from the same five entries, changes the selection, locks or expanded set, and asks
 * for the states again. Nothing is updated in place, so states taken earlier go stale after a
 * change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/combine/toolbar_rules.hpp"

namespace folionix::ui::combine {
namespace {

// Ids run from 0 in list order, so id 2 is f3.pdf. The first entry has a single page and can't
// expand.
CombineState five_files() {
    CombineState state;
    for (int i = 0; i < 5; ++i) {
        CombineEntry entry;
        entry.id = state.take_id();
        entry.name = "f" + std::to_string(i + 1) + ".pdf";
        entry.page_count = i == 0 ? 1 : 3;
        state.files.push_back(std::move(entry));
    }
    return state;
}

TEST(CombineToolbar, MovesFollowWhereTheSelectionCanGo) {
    struct Case {
        std::set<std::uint64_t> selected;
        bool up, down;
        const char* remove;
    };
    // A move is possible while at least one selected file has an unselected one on that side.
    // Files 0 and 1 already fill the top, but with 0 and 4 selected each can still move inward.
    const Case cases[] = {
        {{}, false, false, "Remove"},
        {{0, 1}, false, true, "Remove 2 files"},
        {{3, 4}, true, false, "Remove 2 files"},
        {{0, 4}, true, true, "Remove 2 files"},
        {{0, 1, 2, 3, 4}, false, false, "Remove 5 files"},
        {{2}, true, true, "Remove f3.pdf"},
    };
    for (const Case& c : cases) {
        CombineState state = five_files();
        state.selection = c.selected;
        const ToolbarStates states = toolbar_states(state);
        EXPECT_EQ(states.move_up, c.up) << c.remove;
        EXPECT_EQ(states.move_down, c.down) << c.remove;
        EXPECT_EQ(states.remove, !c.selected.empty());
        EXPECT_EQ(states.remove_tooltip, c.remove);
    }
}

TEST(CombineToolbar, PagesUnlockingAndExpanding) {
    CombineState state = five_files();
    state.selection = {1};
    state.selected_pages = {{2, 0}};
    ToolbarStates states = toolbar_states(state);
    EXPECT_EQ(states.remove_tooltip, "Remove page");  // selected page cards come first
    state.selected_pages.insert({{2, 1}, {2, 2}});
    EXPECT_EQ(toolbar_states(state).remove_tooltip, "Remove 3 pages");

    // Only a selected file that needs a password unlocks.
    state.files[3].lock = LockState::NeedsOpenPassword;
    // File 3 is locked, but only file 1 is selected so far.
    EXPECT_FALSE(toolbar_states(state).unlock);
    state.selection.insert(3);
    EXPECT_TRUE(toolbar_states(state).unlock);

    // A one-page file does not expand; once the others are expanded nothing is left to expand.
    states = toolbar_states(state);
    EXPECT_TRUE(states.expand_all);
    EXPECT_FALSE(states.collapse_all);
    // File 3 is left out although it has three pages: it is still locked, so it doesn't count as
    // something left to expand.
    state.expanded = {1, 2, 4};
    states = toolbar_states(state);
    EXPECT_FALSE(states.expand_all);
    EXPECT_TRUE(states.collapse_all);
}

}  // namespace
}  // namespace folionix::ui::combine
