// Comparing on a worker as the window follows it: the result equals the comparison made on the
// calling thread, one comparison at a time, the progress card counts pages, and Cancel leaves
// what was shown before.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/output/compare_documents.hpp"
#include "ui/compare/compare_results.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/app_frame.hpp"
#include "support/corpus.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/compare/compare_results.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/dialogs/tools/compare_run.hpp"
#include "ui/window/page_view/compare_view.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

std::vector<std::uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool same_highlights(const std::vector<canvas::CompareHighlight>& a,
                     const std::vector<canvas::CompareHighlight>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].page != b[i].page || a[i].rgba != b[i].rgba || a[i].rect.x0 != b[i].rect.x0 ||
            a[i].rect.y0 != b[i].rect.y0 || a[i].rect.x1 != b[i].rect.x1 ||
            a[i].rect.y1 != b[i].rect.y1)
            return false;
    return true;
}

class CompareJobFrames : public ::testing::Test {
  protected:
    CompareJobFrames() { folionix::testing::create_headless_toolkit(ImVec2(1400, 900)); }
    ~CompareJobFrames() override {
        // A worker still running owns its copies; the window's records go first.
        app_.tab_views.clear();
        ImGui::DestroyContext();
    }

    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        return folionix::testing::app_frame(app_, time_, {.actions = std::move(actions)});
    }

    std::uint64_t open(const std::string& name, std::vector<std::uint8_t> bytes) {
        app_.opening.new_documents->push({name, std::move(bytes)});
        for (int i = 0; i < 100 && app_.tabs.size() == opened_; ++i) frame();
        opened_ = app_.tabs.size();
        return app_.tabs.back().document_id;
    }

    // Frames until the running comparison is taken; false after 60 s.
    bool finish() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (app_.tool_records.compare_job) {
            if (std::chrono::steady_clock::now() > until) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    const WidgetNode* labelled(const WidgetTree& tree, std::string_view prefix,
                               std::string_view role = "") const {
        for (const auto& [id, node] : tree.nodes)
            if (node.label && node.label->starts_with(prefix) && (role.empty() || node.role == role))
                return &node;
        return nullptr;
    }

    canvas::TabView& view(std::size_t tab) { return canvas::tab_view_for(app_, tab); }

    App app_;
    double time_ = 0;
    std::size_t opened_ = 0;
};

TEST_F(CompareJobFrames, TheWorkersResultIsTheComparisonOfTheCallingThread) {
    FOLIONIX_REQUIRE_CORPUS();
    // The file cut at its first end-of-file mark holds "Potato"; its update replaced it.
    std::vector<std::uint8_t> whole = read_all("../shared/corpus/structure/incremental-1.pdf");
    const std::string text(whole.begin(), whole.end());
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + text.find("%%EOF") + 5);
    const std::uint64_t older = open("before.pdf", cut);
    const std::uint64_t newer = open("after.pdf", whole);
    ASSERT_EQ(app_.tabs.size(), 2u);
    ASSERT_EQ(*app_.active_tab, 1u);

    compare::run_compare(app_, older, 1400);
    ASSERT_TRUE(app_.tool_records.compare_job);
    EXPECT_FALSE(app_.compare) << "nothing is shown before the worker is done";
    compare::run_compare(app_, older, 1400);
    EXPECT_EQ(app_.status_text, "A comparison is already running");
    ASSERT_TRUE(finish());
    EXPECT_EQ(app_.status_text, "1 difference found");

    const auto expected =
        engine::compare_documents(engine::compare_source(app_.engine, older).value(),
                                  engine::compare_source(app_.engine, newer).value(), 72,
                                  render::mupdf::mupdf_engine())
            .value();
    ASSERT_TRUE(app_.compare);
    const compare::CompareSession& shown = *app_.compare;
    EXPECT_EQ(shown.old_document, older);
    EXPECT_EQ(shown.new_document, newer);
    EXPECT_TRUE(shown.side_by_side);
    ASSERT_EQ(shown.changes.size(), 1u);
    EXPECT_EQ(shown.changes[0].old_side.text, "Potato");
    EXPECT_EQ(shown.changes[0].new_side.text, "Salad");
    EXPECT_EQ(shown.changes[0].new_side.boxes, expected.text.changes[0].new_side.boxes);
    EXPECT_EQ(shown.changes[0].old_side.boxes, expected.text.changes[0].old_side.boxes);
    ASSERT_EQ(shown.visual.size(), expected.visual.size());
    for (std::size_t i = 0; i < shown.visual.size(); ++i)
        EXPECT_EQ(shown.visual[i].rect, expected.visual[i].rect) << i;
    // The regions come in the page's own space and are drawn on the page as it is shown.
    const std::vector<engine::VisualDifference> on_screen =
        compare::regions_on_shown_pages(app_.engine.find(newer)->pages, expected.visual);
    EXPECT_TRUE(same_highlights(view(1).tab.compare_highlights,
                                compare::new_file_highlights(expected.text.changes, on_screen)));
    EXPECT_TRUE(same_highlights(view(0).tab.compare_highlights,
                                compare::old_file_highlights(expected.text.changes, on_screen)));
    EXPECT_EQ(app_.settings.docking_right, settings::SidePanel::Compare);
}

TEST_F(CompareJobFrames, TheCardCountsPagesAndCancelLeavesTheShownComparison) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::vector<std::uint8_t> big = read_all("../shared/corpus/big/geotopo-117-pages.pdf");
    const std::uint64_t older = open("first.pdf", big);
    open("second.pdf", big);
    // A comparison already shown: the cancelled one must leave it and its marks alone.
    compare::start_comparison(app_.compare, older, app_.tabs[1].document_id, 1400);
    const std::vector<canvas::CompareHighlight> marks{{0, {1, 2, 3, 4}, compare::kVisualColour}};
    view(1).tab.compare_highlights = marks;

    compare::run_compare(app_, older, 1400);
    ASSERT_TRUE(app_.tool_records.compare_job);
    std::optional<std::uint64_t> cancel;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cancel && app_.tool_records.compare_job &&
           std::chrono::steady_clock::now() < until) {
        const WidgetTree tree = frame();
        const WidgetNode* title = labelled(tree, "Comparing… page ");
        if (title != nullptr && *title->label != "Comparing… page 1 of 117") {
            EXPECT_TRUE(title->label->ends_with(" of 117")) << *title->label;
            if (const WidgetNode* button = labelled(tree, "Cancel", "Button")) cancel = button->id;
        }
    }
    ASSERT_TRUE(cancel) << "the card showed no page past the first";
    frame({{WidgetAction::Click, *cancel}});
    ASSERT_TRUE(finish());
    EXPECT_EQ(app_.status_text, "Comparison cancelled");
    ASSERT_TRUE(app_.compare);
    EXPECT_TRUE(app_.compare->changes.empty());
    EXPECT_TRUE(same_highlights(view(1).tab.compare_highlights, marks));
    EXPECT_TRUE(view(0).tab.compare_highlights.empty());
}

// Choosing a difference shows it in both documents: the current tab goes to the new side, the
// old document's tab to the old side, each with the side's first box (else the word it stands
// at, else nothing) near the view's top. The report and clearing follow.
TEST_F(CompareJobFrames, CompareActionsShowReportAndClear) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::vector<std::uint8_t> pages = read_all("../shared/corpus/pages/page-labels-11.pdf");
    const std::uint64_t older = open("old.pdf", pages);
    const std::uint64_t newer = open("new.pdf", pages);
    ASSERT_EQ(*app_.active_tab, 1u);
    compare::start_comparison(app_.compare, older, newer, 1400);
    using folionix::compare::ChangeSide;
    const auto side = [](std::uint32_t page, std::vector<folionix::compare::Box> boxes,
                         std::optional<folionix::compare::Box> anchor) {
        return ChangeSide{anchor, "word", std::move(boxes), page};
    };
    app_.compare->changes = {
        {side(5, {}, folionix::compare::Box{50, 400, 60, 420}),
         side(3, {{100, 200, 150, 300}, {10, 600, 20, 650}}, folionix::compare::Box{0, 0, 5, 700})},
        {side(8, {{10, 500, 90, 510}}, std::nullopt), side(7, {}, std::nullopt)},
    };
    struct Case {
        std::size_t chosen;
        std::uint64_t new_page, old_page;
        float new_top, old_top;  // page points the view brings near its top
    };
    // Page 792 points high; the view keeps 36 points above the area.
    const auto fraction = [](float top) { return (792 - (top + 36)) / 792; };
    for (const Case& c : {Case{0, 3, 5, 300, 420}, Case{1, 7, 8, 0, 510}}) {
        SCOPED_TRACE(c.chosen);
        compare::apply_compare_action(app_, compare::CompareAction::Select, c.chosen);
        EXPECT_EQ(app_.compare->selected, c.chosen);
        const DocumentTab& shown = view(1).tab;
        const DocumentTab& old_tab = view(0).tab;
        EXPECT_EQ(shown.current_page, c.new_page);
        EXPECT_EQ(old_tab.current_page, c.old_page);
        ASSERT_TRUE(shown.pending_destination && old_tab.pending_destination);
        EXPECT_EQ(shown.pending_destination->page, c.new_page);
        EXPECT_NEAR(shown.pending_destination->y.value_or(-1), fraction(c.new_top), 1e-4);
        EXPECT_EQ(old_tab.pending_destination->page, c.old_page);
        EXPECT_NEAR(old_tab.pending_destination->y.value_or(-1), fraction(c.old_top), 1e-4);
    }
    // An index past the list selects no row and leaves both views where they are.
    compare::apply_compare_action(app_, compare::CompareAction::Select, 2);
    EXPECT_EQ(app_.compare->selected, std::optional<std::size_t>(2));
    EXPECT_EQ(view(1).tab.current_page, 7u);
    EXPECT_EQ(view(0).tab.current_page, 8u);

    // The report opens as the current tab, asked for as a picked file is; the new tab is the
    // answer, so the status line keeps what it said.
    app_.set_status("kept");
    compare::apply_compare_action(app_, compare::CompareAction::Report, 0);
    ASSERT_EQ(app_.tabs.size(), 3u);
    EXPECT_EQ(*app_.active_tab, 2u);
    EXPECT_EQ(app_.engine.find(app_.tabs[2].document_id)->name, "Compare Report.pdf");
    EXPECT_TRUE(app_.opening.open_started);
    EXPECT_EQ(app_.status_text, "kept");
    app_.active_tab = 1;

    // Clearing drops the comparison and closes the Compare page with the area it was in.
    commands::show_side_panel(app_, settings::SidePanel::Compare);
    view(1).tab.compare_highlights = {{0, {1, 2, 3, 4}, compare::kVisualColour}};
    frame();
    compare::apply_compare_action(app_, compare::CompareAction::Clear, 0);
    frame();
    EXPECT_FALSE(app_.compare);
    EXPECT_TRUE(view(1).tab.compare_highlights.empty());
    EXPECT_FALSE(app_.settings.docking_right);
}

}  // namespace
}  // namespace folionix::ui
