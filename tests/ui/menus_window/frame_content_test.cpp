// Which view a document tab's page area shows while two documents are compared, and the rail
// beside the pages, in headless frames of the whole window.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <string>
#include <vector>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/frame/window_layout.hpp"
#include "ui/window/page_view/compare_view.hpp"

namespace folionix::ui {
namespace {

class FrameContentFrames : public ::testing::Test {
  protected:
    FrameContentFrames() {
        folionix::testing::create_headless_toolkit(ImVec2(1400, 900));
        app_.settings.docking_left_open = false;
    }
    ~FrameContentFrames() override {
        app_.tab_views.clear();
        ImGui::DestroyContext();
    }

    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        return folionix::testing::app_frame(app_, time_, {.actions = std::move(actions)});
    }
    void open(const std::string& name) {
        engine::testing::FixtureSpec spec;
        spec.pages = 2;
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        app_.opening.new_documents->push({name, {built->bytes().begin(), built->bytes().end()}});
        frame();
        frame();
    }

    App app_;
    double time_ = 0;
};

TEST_F(FrameContentFrames, OnlyTheNewFilesTabShowsBothAndOnlyWhileTheOtherIsOpen) {
    open("old.pdf");
    open("new.pdf");
    ASSERT_EQ(app_.tabs.size(), 2u);
    const std::uint64_t old_id = app_.tabs[0].document_id;
    const std::uint64_t new_id = app_.tabs[1].document_id;

    compare::start_comparison(app_.compare, old_id, new_id, 1400);
    app_.active_tab = 1;
    EXPECT_EQ(compare::side_by_side_tabs(app_, app_.compare), (std::pair<std::size_t, std::size_t>{0, 1}));
    app_.active_tab = 0;
    EXPECT_FALSE(compare::side_by_side_tabs(app_, app_.compare)) << "the old file's tab shows its own view";

    // A document compared with itself shows its own view, and the comparison stays.
    compare::start_comparison(app_.compare, new_id, new_id, 1400);
    app_.active_tab = 1;
    frame();
    EXPECT_FALSE(compare::side_by_side_tabs(app_, app_.compare));
    EXPECT_TRUE(app_.compare);

    // Closing the other file ends the comparison; its tab returns to its own view.
    compare::start_comparison(app_.compare, old_id, new_id, 1400);
    app_.tabs.erase(app_.tabs.begin());
    app_.active_tab = 0;
    frame();
    EXPECT_FALSE(app_.compare);
    EXPECT_FALSE(compare::side_by_side_tabs(app_, app_.compare));
}


// The rail beside the pages: the side-panel buttons at its top never run into the view toolbar
// at its bottom; a short window offers the pages that don't fit from its last slot instead.
// The menu row's items stand from its left edge, 2 points apart up to the launcher's first
// quick-action button.
TEST_F(FrameContentFrames, TheMenuRowStartsAtItsEdgeAndKeepsItsSpacing) {
    frame();
    const WidgetTree tree = frame();
    const auto bounds = [&](std::string_view label) {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label == label && n.bounds) return *n.bounds;
        }
        ADD_FAILURE() << "no " << label;
        return WidgetRect{};
    };
    EXPECT_EQ(bounds("Menu").x0, 0);
    EXPECT_EQ(bounds("Print (Ctrl+P)").x0 - bounds("E-Sign").x1, 2);
}

// The window buttons a drawn frame carries stand at the tab row's right edge, the display-theme
// button 6 points before them.
TEST_F(FrameContentFrames, WindowButtonsStandAtTheRightEdge) {
    app_.custom_frame = std::pair<std::string, std::string>{"", "minimize,maximize,close"};
    frame();
    const WidgetTree tree = frame();
    const auto bounds = [&](std::string_view label) {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label == label && n.bounds) return *n.bounds;
        }
        ADD_FAILURE() << "no " << label;
        return WidgetRect{};
    };
    EXPECT_EQ(bounds("Close").x1, 1400);
    EXPECT_EQ(bounds("Minimize").x0 - bounds("Display theme: Light gray").x1, 6);
}

TEST_F(FrameContentFrames, SidePanelSwitcherStopsAboveTheViewToolbar) {
    open("rail.pdf");
    const std::array<std::string_view, 8> pages{"Comments", "Bookmarks", "Page thumbnails",
                                                "Form fields", "Layers", "Attachments",
                                                "Signatures", "Tags"};
    for (const float height : {900.0f, 560.0f}) {
        ImGui::GetIO().DisplaySize = ImVec2(1400, height);
        frame();
        const WidgetTree tree = frame();
        const double rail_left = 1400 - panel_rail_width - 0.5;
        std::vector<WidgetRect> switcher, toolbar;
        std::optional<WidgetRect> more;
        for (const auto& [id, node] : tree.nodes) {
            // The rail is below the title and menu rows, at the window's right edge.
            if (!node.bounds || node.bounds->x0 < rail_left ||
                node.bounds->y0 < title_bar_height + menu_bar_height || node.role == "Window" ||
                node.role == "Group")
                continue;
            const bool page = node.role == "Button" && node.label &&
                              std::ranges::find(pages, *node.label) != pages.end();
            if (node.label == "More panels") {
                more = *node.bounds;
                continue;
            }
            (page ? switcher : toolbar).push_back(*node.bounds);
        }
        ASSERT_FALSE(toolbar.empty()) << height;
        double toolbar_top = toolbar.front().y0;
        for (const WidgetRect& r : toolbar) toolbar_top = std::min(toolbar_top, r.y0);
        for (const WidgetRect& r : switcher) EXPECT_LE(r.y1, toolbar_top) << height;
        // The entries stand 4 points apart.
        std::ranges::sort(switcher, {}, &WidgetRect::y0);
        for (std::size_t i = 1; i < switcher.size(); ++i)
            EXPECT_NEAR(switcher[i].y0 - switcher[i - 1].y1, 4, 0.01) << height << " " << i;
        if (height == 900.0f) {
            EXPECT_EQ(switcher.size(), pages.size()) << "a tall window shows every page";
            EXPECT_FALSE(more);
        } else {
            EXPECT_GE(switcher.size(), 1u);
            EXPECT_LT(switcher.size(), pages.size());
            ASSERT_TRUE(more) << "a short window offers the other pages";
            EXPECT_LE(more->y1, toolbar_top);
            for (const WidgetRect& r : switcher) EXPECT_LE(r.y1, more->y0);
        }
    }

    // A click shows its page in the side area.
    ImGui::GetIO().DisplaySize = ImVec2(1400, 900);
    frame();
    app_.settings.docking_right.reset();
    const WidgetTree tree = frame();
    std::optional<std::uint64_t> bookmarks;
    for (const auto& [id, node] : tree.nodes) {
        if (node.label == "Bookmarks" && node.bounds && node.bounds->x0 >= 1400 - panel_rail_width - 0.5)
            bookmarks = id;
    }
    ASSERT_TRUE(bookmarks);
    frame({{WidgetAction::Click, *bookmarks}});
    EXPECT_EQ(app_.settings.docking_right, settings::SidePanel::Bookmarks);
}

}  // namespace
}  // namespace folionix::ui
