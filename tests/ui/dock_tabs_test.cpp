/*
 * Checks what the docking area derives from a DockState: the content of the document area, the
 * group open in the tools panel, and the panel that belongs to a number. The tests change one
 * state step by step and ask again after each change, so a later expectation depends on the
 * assignments before it. Comparisons name documents by id, while the answers name tabs by
 * position.
 */
#include "ui/docking/dock_tabs.hpp"

#include <gtest/gtest.h>

namespace folionix::ui::dock {
namespace {

using Kind = DocumentAreaContent::Kind;

TEST(DockTabs, DocumentAreaShowsComparisonOnlyFromTheSecondDocumentsTab) {
    DockState state;
    state.tabs = {{10}, {20}, {30}};
    state.comparison = Comparison{10, 20, true};

    // Documents 10 and 20 stand in tabs 0 and 1. The comparison appears in the second one's tab,
    // and tab 0 keeps showing its document alone.
    const std::vector<std::pair<std::size_t, DocumentAreaContent>> cases = {
        {1, {Kind::Comparison, 0, 1}},
        {0, {Kind::DocumentView, 0}},
        {2, {Kind::DocumentView, 2}},
    };
    for (const auto& [active, content] : cases) {
        state.active_tab = active;
        EXPECT_EQ(document_area_content(state), content) << active;
    }

    state.active_tab = 1;
    state.comparison->side_by_side = false;
    EXPECT_EQ(document_area_content(state), (DocumentAreaContent{Kind::DocumentView, 1}));

    // With the first document closed its partner's tab shows the document alone.
    state.comparison->side_by_side = true;
    // Document 20 moves from position 1 to 0, and the comparison's id 10 no longer matches a tab.
    state.tabs = {{20}, {30}};
    state.active_tab = 0;
    EXPECT_EQ(document_area_content(state), (DocumentAreaContent{Kind::DocumentView, 0}));
}

TEST(DockTabs, WithoutActiveTabCombineOnlyWhileOpenAndSelected) {
    DockState state;
    EXPECT_EQ(document_area_content(state).kind, Kind::Home);
    state.combine_open = true;
    EXPECT_EQ(document_area_content(state).kind, Kind::Home);
    state.combine_selected = true;
    EXPECT_EQ(document_area_content(state).kind, Kind::Combine);
    state.combine_open = false;
    EXPECT_EQ(document_area_content(state).kind, Kind::Home);
    // An index that names no tab counts as none.
    state.active_tab = 4;
    EXPECT_EQ(document_area_content(state).kind, Kind::Home);
}

TEST(DockTabs, ToolsPanelLeavesOrganizeForTabsWithoutOrganiser) {
    DockState state;
    // The second value tells whether the tab has an organiser. Tab 1 has none, so "organize" is
    // swapped for a group chosen by the last argument.
    state.tabs = {{1, true}, {2, false}};
    state.active_tab = 1;
    EXPECT_EQ(tools_panel_group("organize", state, 2), "edit");
    EXPECT_EQ(tools_panel_group("organize", state, 3), "export");
    EXPECT_EQ(tools_panel_group("organize", state, 4), "fill_sign");
    EXPECT_EQ(tools_panel_group("organize", state, 7), std::nullopt);
    EXPECT_EQ(tools_panel_group("comment", state, 2), "comment");
    EXPECT_EQ(tools_panel_group(std::nullopt, state, 2), std::nullopt);
    state.active_tab = 0;
    EXPECT_EQ(tools_panel_group("organize", state, 2), "organize");
    state.active_tab.reset();
    EXPECT_EQ(tools_panel_group("organize", state, 2), "organize");

    EXPECT_EQ(panel_of(0), Panel::DocumentArea);
    EXPECT_EQ(panel_of(1), Panel::Tools);
    EXPECT_EQ(panel_of(2), Panel::Inspector);
    // A number beyond the three panels falls to the Inspector.
    EXPECT_EQ(panel_of(9), Panel::Inspector);
}

}  // namespace
}  // namespace folionix::ui::dock
