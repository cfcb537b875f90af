#include <gtest/gtest.h>

#include "page_fixtures.hpp"
#include "settings/app_state.hpp"
#include "settings/option_parser.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

using testing::pages;

TEST(DocumentTab, NewTabTakesTheDefaultView) {
    const DefaultView defaults{1.25f, FitMode::FitPage, true, false, true};
    const DocumentTab tab(7, pages(3, 600, 800), defaults);
    EXPECT_EQ(tab.document_id, 7u);
    EXPECT_EQ(tab.page_count, 3u);
    EXPECT_EQ(tab.page_heights, (std::vector<float>{800, 800, 800}));
    EXPECT_EQ(tab.zoom, 1.25f);
    EXPECT_EQ(tab.fit_mode, FitMode::FitPage);
    EXPECT_TRUE(tab.two_page);
    EXPECT_FALSE(tab.continuous);
    EXPECT_TRUE(tab.highlight_fields);
    EXPECT_EQ(tab.page_field_text, "1");
    EXPECT_EQ(tab.current_page, 0u);
    EXPECT_EQ(tab.view_size, (canvas::ScreenPoint{800, 600}));
    EXPECT_GT(tab.view_rect.min.x, tab.view_rect.max.x);  // nothing laid out yet
}

// Clicks on page cards and rows (0-based pages): Shift pivots around the anchor, Ctrl toggles,
// and the Pages panel's Ctrl keeps the page shown before in an empty selection.
TEST(DocumentTab, PageClicksSelectExtendAndToggle) {
    DocumentTab tab(1, pages(10), {});
    tab.selection_anchor = 2;
    tab.select_page_click(7, true, false, false);
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{2, 3, 4, 5, 6, 7}));
    tab.select_page_click(0, true, false, false);
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(tab.selection_anchor, 2u) << "Shift keeps the anchor";

    tab.select_page_click(1, false, true, false);
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{0, 2}));
    tab.select_page_click(5, false, false, false);
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{5}));
    EXPECT_EQ(tab.selection_anchor, 5u);

    for (const bool keep_current : {true, false}) {
        DocumentTab panel(1, pages(10), {});
        panel.current_page = 1;
        panel.select_page_click(4, false, true, keep_current);
        const std::set<std::uint64_t> expected =
            keep_current ? std::set<std::uint64_t>{1, 4} : std::set<std::uint64_t>{4};
        EXPECT_EQ(panel.page_selection, expected);
    }
    DocumentTab fresh(1, pages(10), {});
    fresh.current_page = 3;
    fresh.select_page_click(6, true, false, false);
    EXPECT_EQ(fresh.page_selection, (std::set<std::uint64_t>{3, 4, 5, 6})) << "no anchor: current";

    // A click on a page the document no longer has (its card outlived the edit that removed
    // it) changes nothing, with any modifier.
    for (const auto& [shift, ctrl] : {std::pair{false, false}, {true, false}, {false, true}}) {
        DocumentTab gone(1, pages(10), {});
        gone.page_selection = {2};
        gone.selection_anchor = 2;
        gone.select_page_click(10, shift, ctrl, true);
        EXPECT_EQ(gone.page_selection, (std::set<std::uint64_t>{2})) << shift << ctrl;
        EXPECT_EQ(gone.selection_anchor, 2u) << shift << ctrl;
    }
}

// Choosing pages keeps those the document has and makes the first of them the page being read,
// with no history entry, no scroll and the Shift-click anchor where it was; nothing left
// chosen leaves the page being read alone. The stored tab does the same with its own copy.
TEST(DocumentTab, SelectPagesKeepsTheExistingPagesAndReadsTheFirst) {
    struct Case {
        std::vector<std::uint64_t> chosen;
        std::set<std::uint64_t> selected;
        std::uint64_t current;
    };
    const Case cases[] = {
        {{7, 3, 3, 12}, {3, 7}, 3},
        {{12, 3}, {3}, 3},
        {{12}, {}, 5},
    };
    for (const Case& c : cases) {
        DocumentTab tab(1, pages(10), {});
        tab.current_page = 5;
        tab.selection_anchor = 8;
        tab.select_pages(c.chosen);
        EXPECT_EQ(tab.page_selection, c.selected) << c.chosen.size();
        EXPECT_EQ(tab.current_page, c.current) << c.chosen.size();
        EXPECT_TRUE(tab.back_history.empty()) << c.chosen.size();
        EXPECT_FALSE(tab.pending_scroll) << c.chosen.size();
        EXPECT_EQ(tab.selection_anchor, 8u) << c.chosen.size();

        settings::DocumentTab stored;
        stored.page_count = 10;
        stored.current_page = 5;
        stored.select_pages(c.chosen);
        EXPECT_EQ(stored.selection, c.selected) << c.chosen.size();
        EXPECT_EQ(stored.current_page, c.current) << c.chosen.size();
    }
}

// Select All takes every page in the organise grid; in the page view it takes every character
// of the current page, and nothing while that page's text has not arrived or is empty.
TEST(DocumentTab, SelectAllTakesThePagesOrTheCurrentPagesText) {
    DocumentTab tab(1, pages(3), {});
    tab.current_page = 1;
    EXPECT_FALSE(tab.select_all());
    EXPECT_FALSE(tab.text_selection);
    tab.page_texts[1] = std::make_shared<render::PageText>();
    EXPECT_FALSE(tab.select_all());
    auto text = std::make_shared<render::PageText>();
    text->chars.resize(5);
    tab.page_texts[1] = text;
    EXPECT_TRUE(tab.select_all());
    EXPECT_EQ(tab.text_selection, (TextSelection{TextSelection::Kind::Range, 0, 4, {}, 1}));

    tab.organize_view = true;
    EXPECT_TRUE(tab.select_all());
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(tab.selection_anchor, 1u);
    DocumentTab empty(1, pages(0), {});
    empty.organize_view = true;
    EXPECT_FALSE(empty.select_all());
    EXPECT_EQ(empty.selection_anchor, std::nullopt);
}

// Entering the grid with a selection that leaves out the page being read empties the selection
// and anchors Shift-clicks at that page; a selection that holds it stays, with its anchor.
TEST(DocumentTab, EnteringTheGridAnchorsAtTheCurrentPageWhenTheSelectionGoes) {
    struct Case {
        std::uint64_t current;
        std::set<std::uint64_t> selection_after;
        std::set<std::uint64_t> after_shift_click_on_7;
    };
    const Case cases[] = {
        {5, {}, {5, 6, 7}},
        {4, {2, 4}, {2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        canvas::TabView view;
        view.tab = DocumentTab(1, pages(10), {});
        view.tab.current_page = c.current;
        view.tab.page_selection = {2, 4};
        view.tab.selection_anchor = 2;
        view.stored = {c.current, 1, false, true, false, 0, false, {2, 4}};
        settings::DocumentTab stored;
        stored.page_count = 10;
        stored.current_page = c.current;
        stored.selection = {2, 4};
        stored.enter_organize_view();
        canvas::pull_stored_view(stored, view);
        EXPECT_TRUE(view.tab.organize_view);
        EXPECT_EQ(view.tab.page_selection, c.selection_after) << c.current;
        view.tab.select_page_click(7, true, false, false);
        EXPECT_EQ(view.tab.page_selection, c.after_shift_click_on_7) << c.current;
    }
}

TEST(DocumentTab, SyncPagesClampsTheCurrentPageAndSelection) {
    DocumentTab tab(1, pages(10), {});
    tab.current_page = 9;
    tab.page_selection = {2, 8, 9};
    tab.selection_anchor = 8;
    tab.text_box = TextBoxEditor{9};
    tab.pending_scroll = PendingScroll{9, 0.5f};
    tab.zoom_anchor = ZoomAnchor{};
    tab.wheel_accel[1].streak = 3;
    tab.find = FindState{};
    tab.find->hits = {{9, 0, 3}};
    tab.find->current = 0;

    tab.sync_pages(pages(8));
    EXPECT_EQ(tab.page_count, 8u);
    EXPECT_EQ(tab.current_page, 7u);
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{2}));
    EXPECT_FALSE(tab.selection_anchor);
    EXPECT_FALSE(tab.text_box);
    EXPECT_FALSE(tab.pending_scroll);
    EXPECT_FALSE(tab.zoom_anchor);
    EXPECT_EQ(tab.wheel_accel[1], WheelAccel{});
    EXPECT_TRUE(tab.document_changed);
    ASSERT_TRUE(tab.find);
    EXPECT_TRUE(tab.find->hits.empty());
    EXPECT_FALSE(tab.find->current);
}

TEST(DocumentTab, SyncPagesToAnEmptyDocument) {
    DocumentTab tab(1, pages(4), {});
    tab.current_page = 3;
    tab.text_box = TextBoxEditor{0};
    tab.page_selection = {0};
    tab.sync_pages({});
    EXPECT_EQ(tab.page_count, 0u);
    EXPECT_EQ(tab.current_page, 0u);
    EXPECT_TRUE(tab.page_heights.empty());
    EXPECT_FALSE(tab.text_box);
    // Page 0 is not above the last page (0), so it stays selected, as the rule says.
    EXPECT_EQ(tab.page_selection, (std::set<std::uint64_t>{0}));
}

TEST(DocumentTab, SetTwoPageRequestsAScrollOnlyOnChange) {
    DocumentTab tab(1, pages(4), {1, FitMode::FitWidth, true, true, false});
    tab.current_page = 2;
    tab.set_two_page(true, true);
    EXPECT_FALSE(tab.pending_scroll);

    tab.wheel_accel[0].streak = 2;
    tab.set_two_page(true, false);
    EXPECT_FALSE(tab.continuous);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{2, 0}));
    EXPECT_EQ(tab.wheel_accel[0], WheelAccel{});
}

TEST(DocumentTab, RebuildAfterReloadKeepsHistoryAndClampsThePage) {
    DocumentTab tab(5, pages(10), {});
    tab.current_page = 9;
    tab.back_history = {1, 4};
    tab.forward_history = {8};
    tab.zoom = 2;
    tab.fit_mode = FitMode::Manual;
    tab.cover_page = true;
    tab.has_laid_out = true;
    tab.find = FindState{};
    tab.find->query = "needle";
    tab.last_scroll_offset = {0, 400};
    tab.print_renders[2] = {};
    tab.tools.form.preparing = true;

    auto reloaded = pages(6);
    reloaded[5].label = "vi";
    tab.rebuild_after_reload(reloaded);
    EXPECT_EQ(tab.document_id, 5u);
    EXPECT_EQ(tab.page_count, 6u);
    EXPECT_EQ(tab.current_page, 5u);
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(tab.forward_history, (std::vector<std::uint64_t>{8}));
    EXPECT_EQ(tab.zoom, 2);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    EXPECT_TRUE(tab.cover_page);
    EXPECT_TRUE(tab.has_laid_out);
    ASSERT_TRUE(tab.find);
    EXPECT_EQ(tab.find->query, "needle");
    EXPECT_EQ(tab.page_field_text, "vi");
    // Only the listed view state is carried: the rest starts as a new tab's.
    EXPECT_EQ(tab.last_scroll_offset.y, 0);
    EXPECT_TRUE(tab.print_renders.empty());
    EXPECT_FALSE(tab.tools.form.preparing);
}

// The options that switch the form-field highlighting and the form notice, and the page grid's
// zoom, reach the view the canvas, the message bar and the grid draw from; a fresh record leaves
// the settings' default alone.
TEST(DocumentTab, FieldsNoticeAndGridZoomOptionsReachTheView) {
    settings::App app;
    app.tabs.push_back({.document_id = 1, .page_count = 3});
    app.active_tab = 0;
    canvas::TabView view;
    DefaultView defaults;
    defaults.highlight_fields = false;
    view.tab = DocumentTab(1, pages(3), defaults);
    canvas::pull_stored_view(app.tabs[0], view);
    EXPECT_FALSE(view.tab.highlight_fields) << "a fresh record keeps the default";
    canvas::push_stored_view(view, app.tabs[0]);
    struct Case {
        const char* name;
        const char* value;
        bool highlight;
        bool notice_hidden;
        float grid_zoom;
    };
    const Case cases[] = {
        {"fields", "on", true, false, 1},
        {"notice", "off", true, true, 1},
        {"fields", "off", false, true, 1},
        {"notice", "", false, false, 1},
        {"grid-zoom", "150%", false, false, 1.5f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(settings::parse_option(app, c.name, c.value)) << c.name;
        canvas::pull_stored_view(app.tabs[0], view);
        EXPECT_EQ(view.tab.highlight_fields, c.highlight) << c.name << " " << c.value;
        EXPECT_EQ(view.tab.notes_dismissed, c.notice_hidden) << c.name << " " << c.value;
        EXPECT_EQ(view.tab.grid_zoom, c.grid_zoom) << c.name << " " << c.value;
        canvas::push_stored_view(view, app.tabs[0]);
    }
}

}  // namespace
}  // namespace folionix::ui
