/*
 * Builds the rows of the view menu and the page display popup from a tab's state, then applies
 * their actions to the tab and checks what changed. Rows are looked up by action id, and the same
 * ids go into the apply functions, which return whether they handled the action. Entries are a
 * snapshot, so a test that changes the tab has to build them again. View changes do not scroll at
 * once: they leave a pending scroll on the tab, made of a page and an offset. No frame is drawn
 * here, so the tests need no toolkit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menu_rows.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/menus/view_menu.hpp"
#include "ui/menus/view_toolbar.hpp"

namespace folionix::ui::menus {
namespace {

namespace va = view_action;

// A tab with a page count but no opened document behind it; the other fields keep their defaults,
// on which the tests rely for the starting page and the empty histories.
DocumentTab tab_of(std::uint64_t pages) {
    DocumentTab tab;
    tab.document_id = 1;
    tab.page_count = pages;
    return tab;
}

// A null tab drops the zoom and layout rows altogether, so the lookup gives null for them. Full
// screen stays listed but greyed, which is why its result can be dereferenced.
TEST(ViewMenu, WithoutATabStartsWithTheRegistryRows) {
    engine::Engine engine;
    const MenuEntries rows = view_menu_entries(nullptr, engine, std::nullopt);
    EXPECT_EQ(rows.front().label, "Find tools and commands…");
    EXPECT_EQ(rows.front().shortcut, "Ctrl+K");
    EXPECT_EQ(find_action(rows, va::actual_size), nullptr);
    EXPECT_EQ(find_action(rows, "view.layout.single"), nullptr);
    EXPECT_FALSE(find_action(rows, "view.full_screen")->enabled);
    EXPECT_TRUE(find_action(rows, "ui.dock.reset")->enabled);
    EXPECT_EQ(rows.back().label, "Side panels");
}

TEST(ViewMenu, TabRowsCarryTheirShortcutsAndHistoryStates) {
    engine::Engine engine;
    DocumentTab tab = tab_of(5);
    MenuEntries rows = view_menu_entries(&tab, engine, std::nullopt);
    EXPECT_EQ(rows.front().kind, MenuEntry::Kind::Heading);
    EXPECT_EQ(rows.front().label, "Zoom");
    const std::vector<std::pair<std::string_view, std::string>> keys = {
        {va::actual_size, "Ctrl+1"},        {va::page_level, "Ctrl+0"},
        {va::fit_width, "Ctrl+2"},          {va::fit_height, ""},
        {"view.fit_visible", "Ctrl+3"},    {va::zoom_in, "Ctrl++"},
        {va::zoom_out, "Ctrl+\u2212"},      {va::rotate_cw, "Ctrl+Shift++"},
        {va::rotate_ccw, "Ctrl+Shift+\u2212"}, {va::previous_view, "Ctrl+["},
        {va::next_view, "Ctrl+]"}};
    // A row missing from the menu would be a null dereference here, not a failed comparison, so
    // each id in the table must be one the menu lists for a tab.
    for (const auto& [action, shortcut] : keys) EXPECT_EQ(find_action(rows, action)->shortcut, shortcut) << action;
    EXPECT_FALSE(find_action(rows, va::previous_view)->enabled);
    EXPECT_FALSE(find_action(rows, va::next_view)->enabled);
    // The cover box only means something in two-page view.
    EXPECT_FALSE(find_action(rows, "view.layout.cover")->enabled);

    tab.back_history = {3};
    tab.two_page = true;
    // The rows do not follow the tab by themselves; without this second build the checks below
    // would still read the old states.
    rows = view_menu_entries(&tab, engine, std::nullopt);
    EXPECT_TRUE(find_action(rows, va::previous_view)->enabled);
    EXPECT_TRUE(find_action(rows, "view.layout.cover")->enabled);
    EXPECT_TRUE(find_action(rows, "view.layout.two_up")->selected);
}

// The angle is unsigned and stays below 360: 270 + 90 comes back to 0, and a turn back from 0
// gives 270 instead of passing below zero.
TEST(ViewMenu, RotationWrapsInQuarterTurns) {
    struct Case {
        std::uint16_t from;
        std::string_view action;
        std::uint16_t to;
    };
    const Case cases[] = {{270, va::rotate_cw, 0}, {0, va::rotate_ccw, 270}, {90, va::rotate_cw, 180},
                          {180, va::rotate_ccw, 90}};
    for (const Case& c : cases) {
        DocumentTab tab = tab_of(3);
        tab.current_page = 2;
        tab.view_rotation = c.from;
        EXPECT_TRUE(apply_view_menu_action(tab, c.action));
        EXPECT_EQ(tab.view_rotation, c.to);
        // The turn asks for the top of the page being read, so the reader stays on page 2 in the
        // new orientation.
        EXPECT_EQ(tab.pending_scroll, (PendingScroll{2, 0}));
        EXPECT_TRUE(tab.back_history.empty());  // the view setting is no page jump
    }
}

TEST(ViewMenu, HistoryMovesClampToTheDocumentAndSwapLists) {
    DocumentTab tab = tab_of(3);
    tab.current_page = 1;
    tab.back_history = {0, 9};  // page 9 was lost since
    // The last entry is the newest. 9 is taken off and clamped to index 2, the last of three
    // pages, while the page left behind, 1, goes onto the forward list.
    ASSERT_TRUE(apply_view_menu_action(tab, va::previous_view));
    EXPECT_EQ(tab.current_page, 2u);
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(tab.forward_history, (std::vector<std::uint64_t>{1}));
    ASSERT_TRUE(apply_view_menu_action(tab, va::next_view));
    EXPECT_EQ(tab.current_page, 1u);
    // The page pushed back is the clamped 2, not the 9 that was stored.
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_TRUE(tab.forward_history.empty());
    // An empty list moves nothing.
    ASSERT_TRUE(apply_view_menu_action(tab, va::next_view));
    EXPECT_EQ(tab.current_page, 1u);

    // With no pages there is no last index to clamp to; the result must be 0 and not the wrapped
    // value of 0 − 1.
    DocumentTab empty = tab_of(0);
    empty.back_history = {4};
    apply_view_menu_action(empty, va::previous_view);
    EXPECT_EQ(empty.current_page, 0u);
}

TEST(ViewMenu, FitAndZoomRows) {
    DocumentTab tab = tab_of(4);
    tab.current_page = 3;
    tab.fit_mode = FitMode::FitHeight;
    // Choosing the fit that is already set is still handled and still scrolls to the top of the
    // page.
    ASSERT_TRUE(apply_view_menu_action(tab, va::fit_height));
    EXPECT_EQ(tab.fit_mode, FitMode::FitHeight);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{3, 0}));

    tab.zoom = 2;
    apply_view_menu_action(tab, va::page_level);
    EXPECT_EQ(tab.fit_mode, FitMode::FitPage);
    // The action sets the mode alone; the zoom number is left as it was.
    EXPECT_FLOAT_EQ(tab.zoom, 2);

    // An empty view rectangle still zooms to 100 %.
    tab.view_rect = canvas::ScreenRect::nothing();
    apply_view_menu_action(tab, va::actual_size);
    EXPECT_FLOAT_EQ(tab.zoom, 1);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);

    tab.zoom = 32;
    apply_view_menu_action(tab, va::zoom_in);
    EXPECT_FLOAT_EQ(tab.zoom, 32);  // no preset beyond the largest
    // The menu lists this row, but the tab function leaves it to its caller and says so by
    // returning false.
    EXPECT_FALSE(apply_view_menu_action(tab, "view.fit_visible"));
}

TEST(PageDisplayPopup, RowsAndTheirDirectEffects) {
    DocumentTab tab = tab_of(2);
    const MenuEntries rows = page_display_popup_entries(tab);
    EXPECT_EQ(labels_of(rows),
              (std::vector<std::string>{"Fit to width scrolling", "Fit one full page", "Actual size",
                                        "Zoom to page level", "Fit visible", "Page display",
                                        "Single page", "Two-page view", "Continuous scrolling",
                                        "Show cover page in two-page view", "Read mode",
                                        "Full screen mode"}));
    EXPECT_FALSE(find_action(rows, "view.layout.cover")->enabled);

    tab.zoom = 1.7f;
    tab.current_page = 1;
    // The popup has action ids of its own, yet page level acts as in the menu: fit mode and scroll
    // change, the zoom stays.
    EXPECT_TRUE(apply_page_display_action(tab, popup_action::page_level));
    EXPECT_EQ(tab.fit_mode, FitMode::FitPage);
    EXPECT_FLOAT_EQ(tab.zoom, 1.7f);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{1, 0}));
    EXPECT_TRUE(apply_page_display_action(tab, popup_action::actual_size));
    EXPECT_FLOAT_EQ(tab.zoom, 1);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    // The layout rows only name their commands; the tab changes when the host runs them.
    EXPECT_FALSE(apply_page_display_action(tab, "view.layout.two_up"));
    EXPECT_FALSE(tab.two_page);
}

TEST(ViewToolbar, FitToggleRotationAndZoomText) {
    // Fit to width goes to fit page, and the three other modes go to fit to width, so a second
    // press always moves between these two.
    const std::pair<FitMode, FitMode> toggles[] = {{FitMode::FitWidth, FitMode::FitPage},
                                                   {FitMode::FitPage, FitMode::FitWidth},
                                                   {FitMode::FitHeight, FitMode::FitWidth},
                                                   {FitMode::Manual, FitMode::FitWidth}};
    for (const auto& [from, to] : toggles) {
        DocumentTab tab = tab_of(1);
        tab.fit_mode = from;
        toggle_fit(tab);
        EXPECT_EQ(tab.fit_mode, to);
    }
    DocumentTab tab = tab_of(1);
    tab.view_rotation = 270;
    rotate_view_clockwise(tab);
    EXPECT_EQ(tab.view_rotation, 0);

    EXPECT_EQ(zoom_field_text(1.0f), "100%");
    EXPECT_EQ(zoom_field_text(1.254f), "125%");
    // Typed text is read as a percentage with or without the sign. "0.5" therefore means 0.005,
    // which is raised to the smallest zoom, 0.08.
    const std::pair<std::string_view, float> typed[] = {{"150 %", 1.5f}, {"150", 1.5f}, {"0.5", 0.08f}};
    for (const auto& [text, zoom] : typed) {
        DocumentTab t = tab_of(1);
        EXPECT_TRUE(apply_typed_zoom(t, text));
        EXPECT_FLOAT_EQ(t.zoom, zoom) << text;
    }
    DocumentTab t = tab_of(1);
    t.zoom = 2;
    // Text that is no number is refused and leaves the zoom untouched.
    EXPECT_FALSE(apply_typed_zoom(t, "abc"));
    EXPECT_FLOAT_EQ(t.zoom, 2);
}

}  // namespace
}  // namespace folionix::ui::menus
