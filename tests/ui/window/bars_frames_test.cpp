#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/widget_scope.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/page_view/compare_view.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// The page view's bars, the find bar, the organise header and the compare view, drawn with the
// whole window in headless frames.
class BarsFrames : public ::testing::Test {
protected:
    BarsFrames() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~BarsFrames() override { ImGui::DestroyContext(); }

    void frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        tree_ = folionix::testing::app_frame(
            app_, time_, {.actions = std::move(actions), .pointer = pointer_, .step = 0.1});
    }

    const WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label == label) return &n;
        }
        return nullptr;
    }

    void click(std::string_view label) {
        const WidgetNode* n = node(label);
        ASSERT_NE(n, nullptr) << label;
        frame({{WidgetAction::Click, n->id}});
    }

    void open_pages(int pages, const std::string& name = "pages.pdf") {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        app_.opening.new_documents->push({name, {built->bytes().begin(), built->bytes().end()}});
        frame();
        frame();
    }

    DocumentTab& tab() { return canvas::tab_view_for(app_, *app_.active_tab).tab; }
    DocumentTab& tab_at(std::size_t i) { return canvas::tab_view_for(app_, i).tab; }

    App app_;
    WidgetTree tree_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    double time_ = 0;
};

TEST_F(BarsFrames, FindBarHidesWhileTheSearchPanelShowsTheSameSearch) {
    open_pages(2);
    tab().find.emplace();
    tab().find->query = "x";
    // The bar sizes itself to its contents: its buttons are placed from its second frame on.
    frame();
    frame();
    ASSERT_NE(node("Find options"), nullptr);
    EXPECT_EQ(tab().find->searched, "x");

    run_window_command(app_, "edit.advanced_search");
    frame();
    ASSERT_TRUE(tab().find);
    EXPECT_TRUE(tab().find->in_panel);
    EXPECT_EQ(node("Find options"), nullptr) << "the panel shows the search, not the bar";
    EXPECT_EQ(tab().find->query, "x");

    widgets::choose_side_panel(app_, settings::SidePanel::Pages);
    frame();
    frame();
    frame();
    EXPECT_FALSE(tab().find->in_panel);
    EXPECT_NE(node("Find options"), nullptr);
}

TEST_F(BarsFrames, FindOptionRestartsTheSearchAndMarksTheOptionsButton) {
    open_pages(2);
    tab().find.emplace();
    tab().find->query = "x";
    frame();
    frame();
    ASSERT_NE(node("Find options"), nullptr);
    ASSERT_FALSE(node("Find options")->selected.value_or(false));
    click("Find options");
    frame();
    ASSERT_NE(node("Case-sensitive"), nullptr);
    click("Case-sensitive");
    EXPECT_TRUE(tab().find->match_case);
    // The search ran again for the same words: searched was emptied, then refilled.
    EXPECT_EQ(tab().find->searched, "x");
    frame();
    EXPECT_TRUE(node("Find options")->selected.value_or(false));
}

TEST_F(BarsFrames, FileChangedBarDismissesAndReloadsOnce) {
    open_pages(1);
    tab().file_changed_on_disk = true;
    frame();
    ASSERT_NE(node("Reload"), nullptr);
    // One row: the message, then Reload and Dismiss at the right, all on one centre line.
    const WidgetNode* text = node(
        "This file changed on disk. Reload shows the new version and drops your unsaved changes; "
        "Save replaces it with this version.");
    const WidgetNode* reload = node("Reload");
    const WidgetNode* dismiss = node("Dismiss");
    ASSERT_TRUE(text && dismiss && text->bounds && reload->bounds && dismiss->bounds);
    EXPECT_LE(text->bounds->x1, reload->bounds->x0);
    EXPECT_LE(reload->bounds->x1, dismiss->bounds->x0);
    const auto middle = [](const WidgetNode* n) { return (n->bounds->y0 + n->bounds->y1) / 2; };
    EXPECT_NEAR(middle(text), middle(reload), 1.0);
    EXPECT_NEAR(middle(dismiss), middle(reload), 1.0);
    click("Dismiss");
    EXPECT_FALSE(tab().file_changed_on_disk);
    frame();
    EXPECT_EQ(node("Reload"), nullptr);

    // The bar comes back when the flag is set again. A document never saved to a file has
    // nothing to reload from: Reload leaves it as it is.
    tab().file_changed_on_disk = true;
    frame();
    ASSERT_NE(node("Reload"), nullptr);
    click("Reload");
    EXPECT_EQ(app_.file_state.reload_request, std::nullopt);
    EXPECT_EQ(app_.current_document()->page_count(), 1u);
}

TEST_F(BarsFrames, OrganizeHeaderSizesSavesAndCloses) {
    open_pages(12);
    tab().organize_view = true;
    frame();
    EXPECT_NE(node("Page 1 of 12"), nullptr);
    ASSERT_NE(node("Save pages"), nullptr);
    EXPECT_TRUE(node("Save pages")->disabled) << "nothing to save yet";

    tab().grid_zoom = std::pow(1.25f, 4.0f);
    frame();
    ASSERT_FALSE(node("Larger pages")->disabled);
    click("Larger pages");
    frame();
    EXPECT_FLOAT_EQ(tab().grid_zoom, 3.0f) << "the page view clamps the request";
    EXPECT_TRUE(node("Larger pages")->disabled);

    click("Reset page size");
    frame();
    EXPECT_FLOAT_EQ(tab().grid_zoom, 1.0f);

    tab().page_selection = {2, 3, 8};
    frame();
    const WidgetNode* status = node("3 pages selected");
    ASSERT_TRUE(status && status->bounds);
    // The status, then the buttons that move the selection, on one row; turning and deleting
    // are left to the organise panel, so the header holds no button of those names.
    const WidgetNode* earlier = node("Move earlier");
    ASSERT_TRUE(earlier && earlier->bounds);
    EXPECT_LT(status->bounds->x1, earlier->bounds->x0) << "the status row reads left to right";
    EXPECT_NEAR((status->bounds->y0 + status->bounds->y1) / 2,
                (earlier->bounds->y0 + earlier->bounds->y1) / 2, 1.0);
    for (const auto& [id, n] : tree_.nodes) {
        if (!n.bounds || std::abs((n.bounds->y0 + n.bounds->y1) / 2 -
                                  (status->bounds->y0 + status->bounds->y1) / 2) > 1.0)
            continue;
        for (const char* name : {"Rotate clockwise", "Rotate counterclockwise", "Delete pages"})
            EXPECT_NE(n.label, name) << "on the header's row";
    }

    // The header's own Close, not the side panel's.
    const WidgetNode* close = folionix::testing::labelled_beside(tree_, "Save pages", "Close");
    ASSERT_NE(close, nullptr);
    frame({{WidgetAction::Click, close->id}});
    EXPECT_FALSE(tab().organize_view);
}

// The tool palette's column: its buttons stand centred over the wider Fill & Sign size field,
// 2 points apart.
TEST_F(BarsFrames, ToolPaletteCentresItsItemsInOneColumn) {
    open_pages(1);
    app_.quick_tool = settings::QuickTool{settings::QuickTool::Kind::FillSign, 0, 0};
    frame();
    frame();
    const WidgetNode* select = node("Select (V)");
    const WidgetNode* hand = node("Hand (H)");
    const WidgetNode* size = nullptr;
    for (const auto& [id, n] : tree_.nodes) {
        if (n.label == "Font size:" && n.role == "Slider")
            size = &n;
    }
    ASSERT_TRUE(select && hand && size);
    ASSERT_TRUE(select->bounds && hand->bounds && size->bounds);
    const auto centre = [](const WidgetRect& r) { return (r.x0 + r.x1) / 2; };
    EXPECT_NEAR(centre(*select->bounds), centre(*hand->bounds), 0.5);
    EXPECT_NEAR(centre(*select->bounds), centre(*size->bounds), 0.5);
    EXPECT_NEAR(hand->bounds->y0 - select->bounds->y1, 2, 0.5);
}

TEST_F(BarsFrames, CompareShowsBothFilesAndTheFollowerTakesTheLeadersZoom) {
    open_pages(3, "old.pdf");
    open_pages(3, "new.pdf");
    ASSERT_EQ(app_.tabs.size(), 2u);
    const std::uint64_t old_id = app_.tabs[0].document_id;
    const std::uint64_t new_id = app_.tabs[1].document_id;
    app_.active_tab = 1;
    compare::start_comparison(app_.compare, old_id, new_id, 1200);
    frame();
    EXPECT_NE(node("Old file: old.pdf"), nullptr);
    EXPECT_NE(node("New file: new.pdf"), nullptr);
    // One tool palette, drawn once, in the current (new) file's half.
    const ImGuiWindow* palette = ImGui::FindWindowByName("##tool-palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->BeginCount, 1);
    EXPECT_GT(palette->Pos.x, app_.tab_views.at(new_id)->tab.view_rect.min.x - 30);

    // The pointer over the right half: the new file leads and dictates its zoom.
    pointer_ = ImVec2(1100, 400);
    tab_at(1).set_zoom(2.0f, 1100, 400);
    frame();
    frame();
    EXPECT_EQ(app_.compare->leading_half, 1u);
    EXPECT_FLOAT_EQ(tab_at(0).zoom, tab_at(1).zoom);

    // Closing one of the two files ends the comparison.
    app_.tabs.erase(app_.tabs.begin());
    app_.active_tab = 0;
    frame();
    EXPECT_FALSE(app_.compare);
}

}  // namespace
}  // namespace folionix::ui
