#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "annot/comment_list.hpp"
#include "jobs/dialog_thread.hpp"
#include "organize/embedded_files.hpp"
#include "support/app_frame.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/dialogs/comment_props.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/docking/panel_requests.hpp"
#include "ui/window/docking/tags_panel.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "support/session_commit.hpp"
#include "ui/docking/inspector_area.hpp"
#include "../toolkit_frames.hpp"

namespace folionix::ui {
namespace {

// The side area drawn by the whole window in headless frames.
class SidePanels : public ::testing::Test {
protected:
    SidePanels() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~SidePanels() override { ImGui::DestroyContext(); }

    void frame(std::vector<KeyEvent> keys = {},
               std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        tree_ = folionix::testing::app_frame(app_, time_,
                                             {.actions = std::move(actions),
                                              .pointer = pointer_,
                                              .buttons = buttons_,
                                              .keys = std::move(keys),
                                              .step = 0.1});
    }

    const WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label == label) return &n;
        }
        return nullptr;
    }
    // The Pages panel's row of a page: the tallest list item with its label (the view's rail
    // has small buttons named after pages too).
    const WidgetNode* page_row(std::string_view label) const {
        const WidgetNode* row = nullptr;
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label != label || n.role != "ListItem" || !n.bounds) continue;
            if (!row || n.bounds->y1 - n.bounds->y0 > row->bounds->y1 - row->bounds->y0) row = &n;
        }
        return row;
    }

    // Presses on the first page's cell and moves 30 points down, which starts a thumbnail drag.
    void start_page_drag() {
        const WidgetNode* first = page_row("Page 1");
        ASSERT_TRUE(first && first->bounds);
        point_at(*first->bounds);
        frame();
        buttons_[0] = true;
        frame();
        pointer_.y += 30;
        frame();
        ASSERT_TRUE(app_.side_panels.pages.at(tab().document_id).drag) << "no drag started";
    }

    void open_pages(int pages) {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        open_fixture(spec);
    }

    void open_fixture(const engine::testing::FixtureSpec& spec) {
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        app_.opening.new_documents->push(
            {"pages.pdf", {built->bytes().begin(), built->bytes().end()}});
        frame();
        frame();
    }

    // A fixture document whose first page holds one comment of each of these subtypes.
    void open_with_comments(std::vector<std::string> subtypes) {
        engine::testing::FixtureSpec spec;
        spec.annotation_subtypes = std::move(subtypes);
        open_fixture(spec);
    }

    // The shared corpus's tagged file, with the Tags panel chosen but not drawn yet.
    void open_tagged() {
        const auto bytes = folionix::testing::read_file_bytes(folionix::testing::kCorpus /
                                                              "tagged/tagged-mcr-objr.pdf");
        app_.opening.new_documents->push({"tagged.pdf", {bytes.begin(), bytes.end()}});
        frame();
        frame();
        widgets::choose_side_panel(app_, settings::SidePanel::Tags);
    }

    // The page chosen for the side area, drawn over two frames: one lays it out, the next draws
    // it where it settled.
    void show_panel(settings::SidePanel panel) {
        widgets::choose_side_panel(app_, panel);
        frame();
        frame();
    }

    void open_pages_panel(int pages) {
        open_pages(pages);
        show_panel(settings::SidePanel::Pages);
    }

    // The pointer in the middle of a rectangle: a panel's own record or a widget's bounds.
    template <class Rect>
    void point_at(const Rect& r) {
        pointer_ = ImVec2(static_cast<float>((r.x0 + r.x1) / 2), static_cast<float>((r.y0 + r.y1) / 2));
    }
    // The pointer over the Pages panel as it recorded itself; false while it has no place.
    bool point_at_pages_panel() {
        const auto& rect = app_.side_panels.pages.at(tab().document_id).rect;
        if (rect) point_at(*rect);
        return rect.has_value();
    }

    // A one-page file dropped with the pointer at `at`, in one frame.
    void drop_file_at(ImVec2 at) {
        FrameInput input;
        input.dropped.push_back({std::nullopt, ui::testing::one_page_pdf()});
        tree_ = folionix::testing::app_frame(app_, time_, {.pointer = at, .step = 0.1, .input = input});
    }

    // Ann's sticky note with this text near the top of the first page, added as one edit.
    bool add_note(std::string text) {
        engine::NewComment note;
        note.geometry = engine::comment_tool::StickyNote{{60, 2}, 1};
        note.contents = std::move(text);
        note.author = "Ann";
        return editing::apply_edit(app_, engine::EditOp{engine::EditOp::AddComment{std::move(note)}});
    }

    DocumentTab& tab() { return canvas::tab_view_for(app_, *app_.active_tab).tab; }

    App app_;
    WidgetTree tree_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    std::array<bool, 3> buttons_{};
    double time_ = 0;
};

TEST_F(SidePanels, PagesPanelRowsShowTheirPageAndDeleteActsOnlyUnderThePointer) {
    open_pages_panel(5);
    const WidgetNode* second = page_row("Page 2");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->bounds);
    frame({}, {{WidgetAction::Click, second->id}});
    EXPECT_EQ(tab().current_page, 1u);

    tab().page_selection = {0, 1};
    tab().go_to_page(3);
    // Delete with the pointer elsewhere leaves the pages alone.
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    EXPECT_EQ(app_.current_document()->page_count(), 5u);

    // The pointer over the panel as it recorded itself.
    ASSERT_TRUE(point_at_pages_panel());
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    frame();
    EXPECT_EQ(app_.current_document()->page_count(), 3u);
    EXPECT_TRUE(tab().page_selection.empty());
}

// While a dialog is open over the window the side panel's page leaves keys and drops alone:
// Delete with the pointer over the Pages page deletes nothing, and the page offers no place
// for dropped files.
TEST_F(SidePanels, AnOpenDialogKeepsKeysFromThePagesPage) {
    open_pages_panel(5);
    tab().page_selection = {0, 1};
    ASSERT_TRUE(point_at_pages_panel());
    app_.dialog.open(settings::Dialog::WordCount);
    frame();
    EXPECT_FALSE(app_.side_panels.pages.at(tab().document_id).rect)
        << "the panel takes drops under the dialog";
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    frame();
    EXPECT_EQ(app_.current_document()->page_count(), 5u);
    EXPECT_EQ(tab().page_selection, (std::set<std::uint64_t>{0, 1}));
    app_.dialog.close();
    frame();
    EXPECT_TRUE(app_.side_panels.pages.at(tab().document_id).rect);
}

TEST_F(SidePanels, APlainThumbnailClickGoesToThePageAndModifierClicksOnlySelect) {
    open_pages_panel(5);
    const auto click = [&](std::string_view row, bool shift, bool ctrl) {
        const WidgetNode* node = page_row(row);
        ASSERT_NE(node, nullptr) << row;
        ImGui::GetIO().KeyShift = shift;
        ImGui::GetIO().KeyCtrl = ctrl;
        frame({}, {{WidgetAction::Click, node->id}});
        ImGui::GetIO().KeyShift = ImGui::GetIO().KeyCtrl = false;
        frame();
    };
    using Pages = std::set<std::uint64_t>;
    tab().page_selection = {3, 4};
    tab().selection_anchor = 3;
    click("Page 2", false, false);
    EXPECT_EQ(tab().current_page, 1u);
    EXPECT_EQ(tab().page_selection, Pages{});

    // Shift extends from the page shown, and does not turn the page.
    click("Page 1", true, false);
    EXPECT_EQ(tab().page_selection, (Pages{0, 1}));
    EXPECT_EQ(tab().current_page, 1u);

    click("Page 1", false, false);
    EXPECT_EQ(tab().current_page, 0u);
    EXPECT_EQ(tab().page_selection, Pages{});
    // Ctrl on an empty selection keeps the page shown as its first member, then toggles.
    click("Page 2", false, true);
    EXPECT_EQ(tab().page_selection, (Pages{0, 1}));
    click("Page 1", false, true);
    EXPECT_EQ(tab().page_selection, Pages{1});
    EXPECT_EQ(tab().current_page, 0u);
}

// Escape over the panel empties the selection and brings the view back to the page being read,
// from which a later Shift-click extends; a page dragged from outside the selection becomes the
// selection and is scrolled to.
TEST_F(SidePanels, EscapeReturnsToTheCurrentPageAndADraggedPageBecomesTheSelection) {
    open_pages_panel(5);
    using Pages = std::set<std::uint64_t>;
    tab().go_to_page(2);
    frame();
    tab().page_selection = {3, 4};
    tab().selection_anchor = 4;
    tab().pending_scroll.reset();
    ASSERT_TRUE(point_at_pages_panel());
    frame({KeyEvent{GLFW_KEY_ESCAPE, 0, true, false}});
    EXPECT_EQ(tab().page_selection, Pages{});
    EXPECT_EQ(tab().selection_anchor, 2u);
    EXPECT_EQ(tab().pending_scroll, (PendingScroll{2, 0}));

    tab().page_selection = {3, 4};
    tab().pending_scroll.reset();
    frame();
    const WidgetNode* shown = page_row("Page 3");
    ASSERT_TRUE(shown && shown->bounds);
    point_at(*shown->bounds);
    // The view takes the scroll in the frame after the one that asks for it.
    bool scrolled = false;
    const auto step = [&] {
        frame();
        scrolled |= tab().pending_scroll == PendingScroll{2, 0};
    };
    step();
    buttons_[0] = true;
    step();
    pointer_.y += 30;
    step();
    pointer_.y += 30;
    step();
    EXPECT_EQ(tab().page_selection, Pages{2}) << "the dragged page alone is selected";
    EXPECT_TRUE(scrolled);
    // Let go outside the panel: the drag ends without a move.
    pointer_ = ImVec2(5, 5);
    frame();
    buttons_[0] = false;
    frame();
    frame();
    EXPECT_EQ(app_.current_document()->page_count(), 5u);
    EXPECT_FALSE(app_.current_document()->modified);
}

// Delete during a thumbnail drag ends the drag: the release then moves nothing, so neither the
// deletion is replaced nor pages are moved by the indices they had before it.
TEST_F(SidePanels, DeletingPagesDuringADragEndsTheDrag) {
    open_pages_panel(5);
    const WidgetNode* second = page_row("Page 2");
    ASSERT_TRUE(second && second->bounds);
    // Low in the second cell: a drop there goes after it.
    const ImVec2 drop_at(static_cast<float>((second->bounds->x0 + second->bounds->x1) / 2),
                         static_cast<float>(second->bounds->y1 - 6));
    ASSERT_NO_FATAL_FAILURE(start_page_drag());
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    EXPECT_FALSE(app_.side_panels.pages.at(tab().document_id).drag);
    frame();
    ASSERT_EQ(app_.current_document()->page_count(), 4u);
    pointer_ = drop_at;
    frame();
    buttons_[0] = false;
    frame();
    EXPECT_FALSE(tab().pending_operation) << "the release queued a page move";
    frame();
    EXPECT_EQ(app_.current_document()->page_count(), 4u);
}

// A page drag with the pointer resting at the list's lower edge keeps the list scrolling: the
// window is asked for every next frame, since no input would come to draw one.
TEST_F(SidePanels, APageDragAtTheListsEdgeKeepsAskingForFrames) {
    open_pages_panel(30);
    const auto area = docking::stored_inspector_area();
    ASSERT_TRUE(area);
    ASSERT_NO_FATAL_FAILURE(start_page_drag());
    // 20 points above the list's bottom, which lies on the host frame's bottom margin.
    pointer_.y = area->max_y - 8 - 20;
    double top_before = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        WindowCommands commands;
        tree_ = folionix::testing::app_frame(
            app_, time_,
            {.pointer = pointer_, .buttons = buttons_, .step = 0.1, .commands = &commands});
        const WidgetNode* row = page_row("Page 1");
        ASSERT_TRUE(row && row->bounds);
        // Past the hover fades of the first frames, only the drag can ask.
        if (i >= 6) {
            EXPECT_TRUE(commands.repaint);
            EXPECT_LT(row->bounds->y0, top_before) << "the list stopped scrolling";
        }
        top_before = row->bounds->y0;
    }
    buttons_[0] = false;
    frame();
    EXPECT_FALSE(app_.side_panels.pages.at(tab().document_id).drag);
}

// A page turned elsewhere brings its cell into sight: the list eases there over several frames
// and stops as soon as the cell and its label show, at the list's lower edge, not centred.
TEST_F(SidePanels, TheListEasesJustFarEnoughToShowTheCurrentPage) {
    open_pages_panel(30);
    const auto area = docking::stored_inspector_area();
    ASSERT_TRUE(area);
    const auto top_of = [&](std::string_view label) {
        const WidgetNode* row = page_row(label);
        return row && row->bounds ? std::optional<double>(row->bounds->y0) : std::nullopt;
    };
    tab().go_to_page(9);
    std::vector<double> tops;
    // Short frames, so that several of them show the cell on its way.
    for (int i = 0; i < 30; ++i) {
        tree_ = folionix::testing::app_frame(app_, time_, {.pointer = pointer_, .step = 0.02});
        if (const auto top = top_of("Page 10")) tops.push_back(*top);
    }
    ASSERT_GE(tops.size(), 2u);
    std::size_t moves = 0;
    for (std::size_t i = 1; i < tops.size(); ++i) moves += tops[i] != tops[i - 1];
    EXPECT_GE(moves, 2u) << "the list jumped in one frame";
    const WidgetNode* shown = page_row("Page 10");
    ASSERT_TRUE(shown && shown->bounds);
    // The label under the cell ends near the list's bottom: about 20 points of it, at most the
    // host frame's margin and the list's spacing more.
    const double below = area->max_y - shown->bounds->y1;
    EXPECT_GT(below, 10);
    EXPECT_LT(below, 45) << "the cell is not left at the edge it came in from";
}

TEST_F(SidePanels, FilesDroppedOnTheThumbnailsGoWhereThePointerLetGo) {
    open_pages_panel(3);
    const WidgetNode* first = page_row("Page 1");
    ASSERT_TRUE(first && first->bounds);
    // Below the middle of the first thumbnail: the file goes in after page 1.
    const ImVec2 at((first->bounds->x0 + first->bounds->x1) / 2,
                    first->bounds->y0 + 0.75f * (first->bounds->y1 - first->bounds->y0));
    drop_file_at(at);
    for (int i = 0; i < 40 && app_.opening.pending_insert; ++i) frame();
    ASSERT_FALSE(app_.opening.pending_insert);
    EXPECT_EQ(app_.current_document()->page_count(), 4u);
    EXPECT_EQ(app_.tabs[*app_.active_tab].selection, (std::set<std::uint64_t>{1}))
        << "the inserted page is selected where it went in";

    // With another page shown there, the same drop opens the file as a document of its own.
    widgets::choose_side_panel(app_, settings::SidePanel::Bookmarks);
    frame();
    drop_file_at(at);
    for (int i = 0; i < 40 && app_.tabs.size() < 2; ++i) frame();
    EXPECT_EQ(app_.tabs.size(), 2u);
    EXPECT_EQ(app_.engine.find(app_.tabs[0].document_id)->page_count(), 4u);
}

// The page area beside the panels takes dropped files too: they wait for the delay (the view
// marks no place there) and go in after the current page; the tab stays the only one.
TEST_F(SidePanels, FilesDroppedOnThePageAreaGoInAfterTheCurrentPage) {
    open_pages(3);
    frame();
    frame();
    const canvas::TabView* view =
        canvas::find_tab_view(app_, app_.tabs[*app_.active_tab].document_id);
    ASSERT_NE(view, nullptr);
    const canvas::ScreenRect area = view->tab.view_rect;
    ASSERT_GT(area.width(), 0.f);
    // An edge of the area counts as on it.
    const ImVec2 at(area.min.x, area.centre().y);
    drop_file_at(at);
    ASSERT_TRUE(app_.opening.pending_insert) << "the drop opened the file instead";
    EXPECT_EQ(app_.current_document()->page_count(), 3u) << "went in before the delay";
    for (int i = 0; i < 40 && app_.opening.pending_insert; ++i) frame();
    ASSERT_FALSE(app_.opening.pending_insert);
    EXPECT_EQ(app_.tabs.size(), 1u);
    EXPECT_EQ(app_.current_document()->page_count(), 4u);
    EXPECT_EQ(app_.tabs[*app_.active_tab].selection, (std::set<std::uint64_t>{1}));
}

TEST_F(SidePanels, PageRowMenuActsOnTheClickedPageOrTheSelectionItIsIn) {
    open_pages_panel(5);
    const auto secondary_click = [&](std::string_view label) {
        const WidgetNode* row = page_row(label);
        ASSERT_TRUE(row && row->bounds);
        point_at(*row->bounds);
        buttons_[1] = true;
        frame();
        buttons_[1] = false;
        frame();
        frame();
    };
    const auto delete_entry = [&] {
        const WidgetNode* entry = node("Delete pages");
        return entry != nullptr && entry->role == "MenuItem" ? entry : nullptr;
    };

    // Inside the selection: the selection stays and is what is deleted.
    tab().page_selection = {0, 1};
    secondary_click("Page 2");
    EXPECT_EQ(tab().page_selection, (std::set<std::uint64_t>{0, 1}));
    ASSERT_NE(delete_entry(), nullptr);
    EXPECT_FALSE(delete_entry()->disabled);
    frame({}, {{WidgetAction::Click, delete_entry()->id}});
    ASSERT_TRUE(tab().pending_operation);
    const auto* deleted = std::get_if<engine::EditOp::DeletePages>(&tab().pending_operation->data);
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->pages, (engine::PageList{0, 1}));
    tab().pending_operation.reset();

    // Outside it: the clicked page alone; with every page selected nothing may be deleted.
    tab().page_selection = {0, 1, 2, 3, 4};
    secondary_click("Page 1");
    EXPECT_EQ(tab().page_selection.size(), 5u);
    ASSERT_NE(delete_entry(), nullptr);
    EXPECT_TRUE(delete_entry()->disabled);
    tab().page_selection = {3, 4};
    secondary_click("Page 2");
    EXPECT_EQ(tab().page_selection, (std::set<std::uint64_t>{1}));
    EXPECT_EQ(tab().selection_anchor, 1u);
}

TEST_F(SidePanels, PanelsWithoutDataShowTheirEmptyState) {
    open_pages(1);
    struct Case {
        settings::SidePanel panel;
        std::string_view text;
    };
    for (const Case& c : {Case{settings::SidePanel::Bookmarks, "This document has no bookmarks."},
                          Case{settings::SidePanel::Layers, "This document has no layers."},
                          Case{settings::SidePanel::Attachments, "This document has no attachments."},
                          Case{settings::SidePanel::Signatures, "This document has no signatures."},
                          Case{settings::SidePanel::Tags, "This document has no editable structure tags."}}) {
        show_panel(c.panel);
        EXPECT_NE(node(c.text), nullptr) << c.text;
    }
    // The notice: a 36-point icon 8 points above the message.
    show_panel(settings::SidePanel::Layers);
    const WidgetNode* icon = node("layers");
    const WidgetNode* message = node("This document has no layers.");
    ASSERT_TRUE(icon && icon->bounds && message && message->bounds);
    EXPECT_EQ(icon->role, "Image");
    EXPECT_EQ(icon->bounds->x1 - icon->bounds->x0, 36);
    EXPECT_EQ(icon->bounds->y1 - icon->bounds->y0, 36);
    EXPECT_EQ(message->bounds->y0 - icon->bounds->y1, 8);
}

TEST_F(SidePanels, CheckerPageShowsTheKeptReportAndActsOnItsRows) {
    open_pages(3);
    show_panel(settings::SidePanel::Accessibility);
    ASSERT_NE(node("This document hasn't been checked yet."), nullptr);
    const WidgetNode* start = node("Check for accessibility");
    ASSERT_NE(start, nullptr);
    frame({}, {{WidgetAction::Click, start->id}});
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::AccessibilityOptions));
    app_.dialog.close();

    // The generated file has no title: the title rule fails, and its category says so.
    a11y_ui::run_checker(app_, app_.tool_records);
    frame();
    frame();
    EXPECT_EQ(app_.settings.docking_right, settings::SidePanel::Accessibility);
    ASSERT_NE(node("Title - Failed"), nullptr);
    EXPECT_EQ(node("Compare"), nullptr);
    const WidgetNode* again = node("Check again");
    ASSERT_NE(again, nullptr);
    frame({}, {{WidgetAction::Click, again->id}});
    frame();
    EXPECT_NE(node("Compare"), nullptr);

    // A rule with findings lists them under its row, and a second click puts them away.
    ASSERT_TRUE(app_.tool_records.checker_state.report);
    const auto& report = app_.tool_records.checker_state.report->report;
    const auto listed = std::ranges::find_if(report, [](const auto& r) { return !r.findings.empty(); });
    ASSERT_NE(listed, report.end());
    const WidgetNode* row = node(a11y_ui::rule_row_text(*listed));
    ASSERT_NE(row, nullptr);
    const std::uint64_t row_id = row->id;
    frame({}, {{WidgetAction::Click, row_id}});
    frame();
    EXPECT_TRUE(app_.tool_records.checker_state.expanded_rules.contains(listed->rule));
    frame({}, {{WidgetAction::Click, row_id}});
    EXPECT_FALSE(app_.tool_records.checker_state.expanded_rules.contains(listed->rule));

    // A category folds its rules away.
    const auto rule_shown = [&](std::string_view prefix) {
        return std::ranges::any_of(tree_.nodes, [&](const auto& n) { return n.second.label && n.second.label->starts_with(prefix); });
    };
    EXPECT_TRUE(rule_shown("Tagged content - "));
    const WidgetNode* folded = node("Page Content");
    ASSERT_NE(folded, nullptr);
    frame({}, {{WidgetAction::Click, folded->id}});
    frame();
    EXPECT_FALSE(rule_shown("Tagged content - "));
    EXPECT_TRUE(app_.tool_records.checker_state.collapsed_categories.contains(1));

    // The title fix names the document after its file, runs the check again and shows the
    // title in Document Properties.
    panels::apply_checker_action(app_, app_.tool_records, app_.side_panels,
                                 {.kind = a11y_ui::CheckerAction::Kind::Fix, .rule = 5});
    frame();
    EXPECT_NE(node("Title - Passed"), nullptr);
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::Properties));
    EXPECT_EQ(app_.dialog.data, static_cast<std::uint8_t>(PropertiesTab::Description));
    app_.dialog.close();

    // A skipped rule stays skipped through later runs until "Start Checking".
    panels::apply_checker_action(app_, app_.tool_records, app_.side_panels,
                                 {.kind = a11y_ui::CheckerAction::Kind::SkipRule, .rule = 2});
    a11y_ui::run_checker(app_, app_.tool_records);
    frame();
    EXPECT_NE(node("Tagged PDF - Skipped"), nullptr);
    tool_jobs::start_checking(app_, app_.tool_records);
    frame();
    EXPECT_EQ(node("Tagged PDF - Skipped"), nullptr);
}

// "Report" is drawn after "Check again", so a press of both in one frame shows the report
// (the picker asked for its file) rather than checking again.
TEST_F(SidePanels, ReportAndCheckAgainInOneFrameShowTheReport) {
    open_pages(2);
    show_panel(settings::SidePanel::Accessibility);
    a11y_ui::run_checker(app_, app_.tool_records);
    frame();
    frame();
    const WidgetNode* again = node("Check again");
    const WidgetNode* report = node("Report");
    ASSERT_TRUE(again && report && again->bounds && report->bounds);
    EXPECT_LT(report->bounds->x1, again->bounds->x0) << "Report lies left of Check again";
    frame({}, {{WidgetAction::Click, again->id}, {WidgetAction::Click, report->id}});
    frame();
    EXPECT_EQ(app_.status_text, jobs::kPickerStartFailedMessage);
    EXPECT_EQ(node("Compare"), nullptr) << "the check ran again";
}

// A click on a tag's row takes its properties for editing in the same frame, and its chevron
// is an 18-point icon button before the label that folds and unfolds the tag.
TEST_F(SidePanels, ATagRowTakesItsPropertiesAtTheClickAndFoldsByItsChevron) {
    FOLIONIX_REQUIRE_CORPUS();
    open_tagged();
    frame();
    ASSERT_NE(node("7 tags"), nullptr);
    const WidgetNode* row = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (n.role == "ListItem" && n.label && n.label->ends_with(" \u00b7 13")) row = &n;
    ASSERT_NE(row, nullptr);
    frame({}, {{WidgetAction::Click, row->id}});
    EXPECT_EQ(app_.side_panels.tags.selected, (cos::ObjectId{13, 0}));
    EXPECT_EQ(app_.side_panels.tags.edit_of, (cos::ObjectId{13, 0}));

    // The chevron is an icon button named as its tooltip says; a click folds the tag and the
    // next one opens it again.
    const WidgetNode* collapse = node("Collapse tag");
    ASSERT_NE(collapse, nullptr);
    ASSERT_TRUE(collapse->bounds);
    EXPECT_FLOAT_EQ(static_cast<float>(collapse->bounds->x1 - collapse->bounds->x0), 18.0f);
    frame({}, {{WidgetAction::Click, collapse->id}});
    frame();
    EXPECT_FALSE(app_.side_panels.tags.collapsed.empty());
    const WidgetNode* expand = node("Expand tag");
    ASSERT_NE(expand, nullptr);
    frame({}, {{WidgetAction::Click, expand->id}});
    frame();
    EXPECT_TRUE(app_.side_panels.tags.collapsed.empty());
}

TEST_F(SidePanels, AFindingSelectsItsTagAndTheTagsPageEditsIt) {
    FOLIONIX_REQUIRE_CORPUS();
    open_tagged();
    frame();
    ASSERT_NE(node("7 tags"), nullptr);
    // Folding the Document hides the span; a finding naming it opens the fold and selects it.
    app_.side_panels.tags.collapsed.insert({8, 0});
    app_.side_panels.tags.collapsed.insert({777, 0});  // a fold elsewhere
    frame();
    ASSERT_NE(node("1 tag"), nullptr);
    widgets::choose_side_panel(app_, settings::SidePanel::Accessibility);
    // A finding whose tag the tree lacks only moves the view: the checker stays in sight.
    panels::apply_checker_action(
        app_, app_.tool_records, app_.side_panels,
        {.kind = a11y_ui::CheckerAction::Kind::SelectTag, .page = 0, .element = cos::ObjectId{999, 0}});
    frame();
    EXPECT_EQ(app_.settings.docking_right, settings::SidePanel::Accessibility);
    panels::apply_checker_action(
        app_, app_.tool_records, app_.side_panels,
        {.kind = a11y_ui::CheckerAction::Kind::SelectTag, .page = 0, .element = cos::ObjectId{13, 0}});
    frame();
    frame();
    EXPECT_EQ(app_.settings.docking_right, settings::SidePanel::Tags);
    EXPECT_TRUE(app_.side_panels.tags.collapsed.empty()) << "every fold opens";
    EXPECT_NE(node("7 tags"), nullptr);
    EXPECT_NE(node("13 0 R"), nullptr);
    EXPECT_NE(node("MCID 0 \u00b7 Go to page 1 \u00b7 Hello, world!"), nullptr);

    // A title typed for it is saved as one edit; the moves wait until it is.
    app_.side_panels.tags.edit.title = "Greeting";
    frame();
    ASSERT_NE(node("Mark as artifact"), nullptr);
    EXPECT_TRUE(node("Mark as artifact")->disabled);
    const WidgetNode* save = node("Save tag properties");
    ASSERT_NE(save, nullptr);
    frame({}, {{WidgetAction::Click, save->id}});
    frame();
    EXPECT_NE(node("Greeting \u00b7 13"), nullptr);
    EXPECT_TRUE(node("Save tag properties")->disabled);
    EXPECT_FALSE(node("Mark as artifact")->disabled);
}

// The tag form: the two descriptive texts get boxes of two rows at least, every field spans the
// panel's width and is named by the label above it.
TEST_F(SidePanels, TagPropertyFieldsAreLabelledAndTheTextsGetTwoRows) {
    FOLIONIX_REQUIRE_CORPUS();
    open_tagged();
    frame();
    frame();
    const auto field = [&](std::string_view label) -> std::optional<WidgetRect> {
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "TextInput" && n.label == label && n.bounds) return n.bounds;
        return std::nullopt;
    };
    const auto title = field("Title");
    ASSERT_TRUE(title);
    const float line = ImGui::GetTextLineHeight();
    for (const auto& [label, rows] : {std::pair{"Tag type", 1}, std::pair{"Title", 1},
                                      std::pair{"Actual text", 2}, std::pair{"Alternate text", 2},
                                      std::pair{"Language", 1}}) {
        SCOPED_TRACE(label);
        const auto box = field(label);
        ASSERT_TRUE(box);
        EXPECT_FLOAT_EQ(box->x1 - box->x0, title->x1 - title->x0);
        EXPECT_GE(box->y1 - box->y0, line * static_cast<float>(rows));
        EXPECT_EQ(box->y1 - box->y0 > line * 2, rows == 2);
        bool labelled_above = false;
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "Label" && n.label == label && n.bounds && n.bounds->y1 <= box->y0 &&
                box->y0 - n.bounds->y1 < line)
                labelled_above = true;
        EXPECT_TRUE(labelled_above);
    }
}

// The headers and fields of the side panels say what they are to automation and the user.
TEST_F(SidePanels, HeadersAndTheSearchFieldDescribeThemselves) {
    open_pages(5);
    widgets::choose_side_panel(app_, settings::SidePanel::Pages);
    frame();
    EXPECT_EQ(node("2 pages selected"), nullptr);
    app_.tabs[*app_.active_tab].selection = {1, 3};
    frame();
    EXPECT_NE(node("2 pages selected"), nullptr) << "more than one page selected";
    ASSERT_NE(node("Close"), nullptr);

    tab().find.emplace();
    tab().find->query = "page";
    show_panel(settings::SidePanel::Search);
    const WidgetNode* field = nullptr;
    for (const auto& [id, n] : tree_.nodes) {
        if (n.role == "TextInput" && n.label == "Search") field = &n;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, std::optional<std::string>("page"));
    EXPECT_FALSE(field->disabled);
}

// Typed properties are never dropped by selecting another tag, from the tree or from a finding.
TEST_F(SidePanels, UnsavedTagEditsKeepTheSelection) {
    FOLIONIX_REQUIRE_CORPUS();
    open_tagged();
    const auto select = [&](std::uint32_t number) {
        panels::apply_checker_action(app_, app_.tool_records, app_.side_panels,
                                     {.kind = a11y_ui::CheckerAction::Kind::SelectTag,
                                      .page = 0,
                                      .element = cos::ObjectId{number, 0}});
        frame();
        frame();
    };
    select(13);
    const a11y_ui::TagsPanelState& state = app_.side_panels.tags;
    ASSERT_EQ(state.selected, (cos::ObjectId{13, 0}));
    ASSERT_NE(node("Document \u00b7 8"), nullptr);
    EXPECT_FALSE(node("Document \u00b7 8")->disabled);

    app_.side_panels.tags.edit.title = "Greeting";
    frame();
    EXPECT_TRUE(node("Document \u00b7 8")->disabled) << "another row while edits are unsaved";
    ASSERT_NE(node("NonStruct \u00b7 13"), nullptr);
    EXPECT_FALSE(node("NonStruct \u00b7 13")->disabled) << "the selected row itself";
    select(8);
    EXPECT_EQ(app_.status_text, "Save or revert changes before selecting another tag.");
    EXPECT_EQ(state.selected, (cos::ObjectId{13, 0}));
    EXPECT_EQ(state.edit.title, "Greeting");

    // Reverted, the tree and the findings select again.
    const WidgetNode* revert = node("Revert changes");
    ASSERT_NE(revert, nullptr);
    frame({}, {{WidgetAction::Click, revert->id}});
    frame();
    EXPECT_FALSE(node("Document \u00b7 8")->disabled);
    select(8);
    EXPECT_EQ(state.selected, (cos::ObjectId{8, 0}));
}

// The list is kept between frames, so it must follow every change of the document.
// A one-page file of these objects from number 1 on, written out with its cross-reference table.
std::string pdf_of(const std::vector<std::string>& objects) {
    std::string file = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(file.size());
        file += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = file.size();
    file += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (std::size_t offset : offsets) file += fmt::format("{:010} 00000 n \n", offset);
    file += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                        objects.size() + 1, xref);
    return file;
}

// The catalog, page tree, page and outline root of a one-page file whose outline starts at
// object 5.
std::vector<std::string> outline_file_start(std::string_view root) {
    return {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>", std::string(root)};
}

// A one-page file whose outline is a chain of `levels` nested bookmarks.
std::string nested_outline_file(int levels) {
    std::vector<std::string> objects =
        outline_file_start("<< /Type /Outlines /First 5 0 R /Last 5 0 R >>");
    for (int i = 0; i < levels; ++i) {
        const int self = 5 + i;
        std::string item = fmt::format("<< /Title (Level {}) /Parent {} 0 R /Dest [3 0 R /Fit]",
                                       i + 1, i == 0 ? 4 : self - 1);
        if (i + 1 < levels) item += fmt::format(" /First {0} 0 R /Last {0} 0 R /Count 1", self + 1);
        objects.push_back(item + " >>");
    }
    return pdf_of(objects);
}

// A one-page file whose outline is `count` bookmarks "Bookmark 1" ... side by side.
std::string flat_outline_file(int count) {
    std::vector<std::string> objects = outline_file_start(fmt::format(
        "<< /Type /Outlines /First 5 0 R /Last {} 0 R /Count {} >>", 4 + count, count));
    for (int i = 0; i < count; ++i) {
        std::string links = i > 0 ? fmt::format(" /Prev {} 0 R", 4 + i) : "";
        if (i + 1 < count) links += fmt::format(" /Next {} 0 R", 6 + i);
        objects.push_back(fmt::format("<< /Title (Bookmark {}) /Parent 4 0 R /Dest [3 0 R /Fit]{} >>",
                                      i + 1, links));
    }
    return pdf_of(objects);
}

// The bookmarks page says when the tree it lists is not the whole outline.
TEST_F(SidePanels, BookmarksCutByTheDepthLimitCarryANote) {
    const std::string_view note =
        "Some bookmarks are not shown here: the panel lists a limited number, nested a limited depth.";
    for (const auto& [levels, cut] : {std::pair{3, false}, std::pair{70, true}}) {
        const std::string file = nested_outline_file(levels);
        app_.opening.new_documents->push({fmt::format("nested{}.pdf", levels), {file.begin(), file.end()}});
        frame();
        frame();
        show_panel(settings::SidePanel::Bookmarks);
        EXPECT_NE(node("Level 1"), nullptr) << levels;
        EXPECT_EQ(node(note) != nullptr, cut) << levels;
    }
}

// A long outline is read beside the frames: the frame that starts a reading lists the first
// bookmarks, or after a change the rows read before, and the reading replaces them later.
TEST_F(SidePanels, ALongOutlineIsReadBesideTheFrames) {
    // Long enough that its reading outlasts a frame even where a loaded machine holds the
    // window's thread back while the reader runs.
    constexpr std::size_t kBookmarks = 30000;
    const std::string file = flat_outline_file(kBookmarks);
    app_.opening.new_documents->push({"long.pdf", {file.begin(), file.end()}});
    frame();
    frame();
    widgets::choose_side_panel(app_, settings::SidePanel::Bookmarks);
    const std::uint64_t id = tab().document_id;
    const auto listed = [&] { return app_.side_panels.bookmarks[id].tree.size(); };
    const auto frames_until = [&](const auto& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(frames_until([&] { return node("Bookmark 1") != nullptr; }));
    EXPECT_LT(listed(), kBookmarks) << "the whole outline read in the first frame";
    ASSERT_TRUE(frames_until([&] { return listed() == kBookmarks; }));

    ASSERT_TRUE(editing::apply_edit(app_, engine::EditOp{engine::EditOp::RenameBookmark{{0}, "Renamed"}}));
    frame();
    EXPECT_NE(node("Bookmark 1"), nullptr) << "the rows read before the change stay meanwhile";
    EXPECT_EQ(node("Renamed"), nullptr) << "the changed outline read in the frame";
    ASSERT_TRUE(frames_until([&] { return node("Renamed") != nullptr; }));
    EXPECT_EQ(node("Bookmark 1"), nullptr);
    EXPECT_EQ(listed(), kBookmarks);
    EXPECT_EQ(app_.side_panels.bookmarks[id].read_at, app_.engine.find(id)->revision());
}

// A bookmark added while a search holds the rows is renamed in place: its title field shows
// though "Untitled" matches nothing, and the search's own rows stay.
TEST_F(SidePanels, ABookmarkAddedDuringASearchShowsItsTitleField) {
    const std::string file = flat_outline_file(3);
    app_.opening.new_documents->push({"flat.pdf", {file.begin(), file.end()}});
    frame();
    frame();
    show_panel(settings::SidePanel::Bookmarks);
    app_.side_panels.bookmarks[tab().document_id].search = "Bookmark 2";
    frame();
    ASSERT_EQ(node("Bookmark 1"), nullptr);
    const WidgetNode* add = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (n.label && n.label->starts_with("New bookmark")) add = &n;
    ASSERT_TRUE(add);
    frame({}, {{WidgetAction::Click, add->id}});
    const auto title_field = [&]() -> const WidgetNode* {
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "TextInput" && n.value == "Untitled") return &n;
        return nullptr;
    };
    for (int i = 0; i < 200 && !title_field(); ++i) {
        frame();
        if (!title_field()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(app_.side_panels.bookmark_rename);
    EXPECT_EQ(app_.side_panels.bookmark_rename->path, (panels::BookmarkPath{3}));
    EXPECT_TRUE(title_field());
    EXPECT_NE(node("Bookmark 2"), nullptr);
    EXPECT_EQ(node("Bookmark 1"), nullptr);
}

// The bookmarks header's buttons, New bookmark, Bookmark options and Close, are one size.
TEST_F(SidePanels, TheBookmarksHeaderButtonsAreOneSize) {
    const std::string file = flat_outline_file(3);
    app_.opening.new_documents->push({"flat.pdf", {file.begin(), file.end()}});
    frame();
    frame();
    show_panel(settings::SidePanel::Bookmarks);
    std::vector<const WidgetNode*> buttons{node("Bookmark options"), node("Close")};
    for (const auto& [id, n] : tree_.nodes)
        if (n.label && n.label->starts_with("New bookmark (")) buttons.push_back(&n);
    ASSERT_EQ(buttons.size(), 3u);
    for (const WidgetNode* button : buttons) {
        ASSERT_TRUE(button && button->bounds);
        EXPECT_FLOAT_EQ(button->bounds->x1 - button->bounds->x0, 26) << *button->label;
        EXPECT_FLOAT_EQ(button->bounds->y1 - button->bounds->y0, 26) << *button->label;
    }
}

// The header draws Close first and the rest from right to left after it, so a reader of the row
// meets Close first; an editable document without bookmarks or tagged headings still has the
// options menu, offering new bookmarks from the structure.
TEST_F(SidePanels, TheBookmarksHeaderListsCloseFirstAndOffersOptionsWhereEditable) {
    open_with_comments({});
    show_panel(settings::SidePanel::Bookmarks);
    const WidgetNode* close = node("Close");
    ASSERT_TRUE(close);
    const WidgetNode* row = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (std::ranges::find(n.children, close->id) != n.children.end()) row = &n;
    ASSERT_TRUE(row);
    std::vector<std::string> order;
    for (const std::uint64_t child : row->children) {
        const WidgetNode& n = tree_.nodes.at(child);
        if (n.role != "Button" || !n.label) continue;
        const std::string name = n.label->substr(0, n.label->find(" ("));
        if (name == "Close" || name == "Bookmark options" || name == "New bookmark")
            order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Close", "Bookmark options", "New bookmark"}));
    const WidgetNode* options = node("Bookmark options");
    ASSERT_TRUE(options);
    frame({}, {{WidgetAction::Click, options->id}});
    frame();
    EXPECT_NE(node("New bookmarks from structure"), nullptr);
}

// The bookmark search has no length limit: a long pasted query stays whole in the panel's text
// and in the field, and clearing it still empties it.
TEST_F(SidePanels, TheBookmarkSearchKeepsALongQueryWhole) {
    const std::string file = flat_outline_file(3);
    app_.opening.new_documents->push({"flat.pdf", {file.begin(), file.end()}});
    frame();
    frame();
    show_panel(settings::SidePanel::Bookmarks);
    std::string& search = app_.side_panels.bookmarks[tab().document_id].search;
    const std::string query = std::string(5000, 'q') + "\u00e9";
    search = query;
    frame();
    EXPECT_EQ(search, query);
    const WidgetNode* field = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (n.role == "TextInput" && n.label == "Search") field = &n;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value, std::optional<std::string>(query));
    EXPECT_EQ(node("Bookmark 1"), nullptr) << "the whole query filters";
    const WidgetNode* clear = node("Clear");
    ASSERT_TRUE(clear);
    frame({}, {{WidgetAction::Click, clear->id}});
    frame();
    EXPECT_TRUE(search.empty());
    EXPECT_NE(node("Bookmark 1"), nullptr);
}

// The bookmark search field sits on the panel's own white: under the pointer it takes the
// hover fill, and while it has the keyboard a 1-point accent outline marks it.
TEST_F(SidePanels, TheBookmarkSearchFieldShowsUnderThePointerAndWhileTyping) {
    const std::string file = flat_outline_file(3);
    app_.opening.new_documents->push({"flat.pdf", {file.begin(), file.end()}});
    frame();
    frame();
    show_panel(settings::SidePanel::Bookmarks);
    const auto field = [&]() -> const WidgetNode* {
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "TextInput" && n.label == "Search") return &n;
        return nullptr;
    };
    ASSERT_TRUE(field());
    ASSERT_TRUE(field()->bounds);
    const WidgetRect box = *field()->bounds;
    // Vertices of this colour inside the field's box, one point of slack at its edge.
    const auto drawn_inside = [&](ImU32 colour) {
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; data && l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                if (v.col == colour && v.pos.x >= box.x0 - 1 && v.pos.x <= box.x1 + 1 &&
                    v.pos.y >= box.y0 - 1 && v.pos.y <= box.y1 + 1)
                    return true;
        return false;
    };
    const ImU32 hover = IM_COL32(0xf0, 0xf0, 0xf3, 0xff);
    const ImU32 accent = IM_COL32(0x1b, 0x63, 0xe0, 0xff);
    EXPECT_FALSE(drawn_inside(hover)) << "idle: the panel's white, no outline";
    EXPECT_FALSE(drawn_inside(accent));
    point_at(box);
    frame();
    frame();
    EXPECT_TRUE(drawn_inside(hover)) << "under the pointer";
    pointer_ = ImVec2(-FLT_MAX, -FLT_MAX);
    frame({}, {{WidgetAction::Focus, field()->id}});
    frame();
    EXPECT_TRUE(drawn_inside(accent)) << "with the keyboard";
    EXPECT_FALSE(drawn_inside(hover));
}

TEST_F(SidePanels, AttachmentsListFollowsEditsAndUndo) {
    open_pages(1);
    show_panel(settings::SidePanel::Attachments);
    EXPECT_NE(node("This document has no attachments."), nullptr);

    const std::uint64_t id = tab().document_id;
    const auto attached = folionix::testing::commit(app_.engine, id, "Attach", [](cos::Document& doc) {
        std::vector<organize::import::NameTreeEntry> entries{
            {"notes.txt", cos::Dictionary{{"Type", cos::Object::name("Filespec")},
                                          {"F", cos::Object::string("notes.txt")}}}};
        return organize::import::write_embedded_files(doc, std::move(entries))
                   ? engine::Result<void>{}
                   : std::unexpected(engine::Error::message("not attached"));
    });
    ASSERT_TRUE(attached);
    frame();
    EXPECT_NE(node("notes.txt"), nullptr);
    EXPECT_EQ(node("This document has no attachments."), nullptr);

    ASSERT_TRUE(app_.engine.undo(id));
    frame();
    EXPECT_EQ(node("notes.txt"), nullptr);
    EXPECT_NE(node("This document has no attachments."), nullptr);
}

// Each attachment stands in a frame 4 points in from the page's sides, 6 points below what is
// above it and 6 above what follows: the name sits beside the paperclip's 24-point column.
TEST_F(SidePanels, EachAttachmentKeepsItsFramesMargins) {
    open_pages(1);
    const std::uint64_t id = tab().document_id;
    const auto attached = folionix::testing::commit(app_.engine, id, "Attach", [](cos::Document& doc) {
        std::vector<organize::import::NameTreeEntry> entries;
        for (const char* name : {"a-notes.txt", "b-notes.txt"})
            entries.push_back({name, cos::Dictionary{{"Type", cos::Object::name("Filespec")},
                                                     {"F", cos::Object::string(name)}}});
        return organize::import::write_embedded_files(doc, std::move(entries))
                   ? engine::Result<void>{}
                   : std::unexpected(engine::Error::message("not attached"));
    });
    ASSERT_TRUE(attached);
    show_panel(settings::SidePanel::Attachments);
    const auto area = docking::stored_inspector_area();
    ASSERT_TRUE(area);
    const WidgetNode* first = node("a-notes.txt");
    const WidgetNode* second = node("b-notes.txt");
    ASSERT_TRUE(first && first->bounds && second && second->bounds);
    // The page's scroll area: the group that starts at the host frame's left margin and holds
    // the rows.
    const WidgetNode* scroll = nullptr;
    for (const auto& [nid, n] : tree_.nodes)
        if (n.role == "Group" && n.bounds && n.bounds->x0 == area->min_x + 14 &&
            n.bounds->y0 < first->bounds->y0 && n.bounds->y1 > second->bounds->y1)
            scroll = &n;
    ASSERT_TRUE(scroll);
    const double left = scroll->bounds->x0, right = scroll->bounds->x1;
    EXPECT_FLOAT_EQ(first->bounds->y0, scroll->bounds->y0 + 6);
    EXPECT_FLOAT_EQ(first->bounds->x0, left + 4 + 24);
    // The first row's parts: everything of the page between the two names.
    double first_bottom = 0;
    std::vector<WidgetRect> saves;
    for (const auto& [nid, n] : tree_.nodes) {
        if (!n.bounds || n.bounds->y0 < first->bounds->y0 || n.bounds->x0 < left ||
            n.bounds->x1 > right)
            continue;
        if (n.label == "Save attachment…") saves.push_back(*n.bounds);
        if (n.bounds->y0 < second->bounds->y0)
            first_bottom = std::max(first_bottom, n.bounds->y1);
    }
    ASSERT_EQ(saves.size(), 2u);
    for (const WidgetRect& save : saves) EXPECT_FLOAT_EQ(save.x1, right - 4);
    EXPECT_FLOAT_EQ(second->bounds->y0 - first_bottom, 6 + 6);
}

// A large document's report is read on a thread; until it is in, the Attachments panel cannot
// know there are none.
TEST_F(SidePanels, AttachmentsPanelSaysNoneOnlyOnceTheReportIsIn) {
    open_pages(400);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    widgets::choose_side_panel(app_, settings::SidePanel::Attachments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        frame();
        if (node("This document has no attachments.") != nullptr) {
            EXPECT_FALSE(doc.report_under_way());
            EXPECT_EQ(node("Reading attachments…"), nullptr);
            break;
        }
        EXPECT_NE(node("Reading attachments…"), nullptr);
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A comment added at the foot of a page full of comments becomes the tab's selected comment,
// and the comments list, where the card would lie far below the panel's foot, scrolls it into
// view once and clears the flag.
TEST_F(SidePanels, AnAddedCommentIsSelectedAndTheListScrollsToItOnce) {
    open_with_comments(std::vector<std::string>(30, "Text"));
    show_panel(settings::SidePanel::Comments);
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    EXPECT_FALSE(stored.scroll_to_comment);

    ASSERT_TRUE(add_note("the newest note"));
    // The fixture's thirty are indices 0 to 29 of the page's annotations.
    EXPECT_EQ(stored.selected_comment, (std::pair<std::uint64_t, std::uint64_t>{0, 30}));
    EXPECT_TRUE(stored.scroll_to_comment);

    const auto card_top = [&]() -> std::optional<float> {
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label && n.label->find("the newest note") != std::string::npos && n.bounds)
                return n.bounds->y0;
        }
        return std::nullopt;
    };
    frame();
    EXPECT_FALSE(stored.scroll_to_comment);
    frame();  // the scroll shows in the next frame's drawing
    const std::optional<float> top = card_top();
    ASSERT_TRUE(top);
    EXPECT_GT(*top, 0.0f);
    EXPECT_LT(*top, 800.0f);
}

// A card without text names its kind in the muted colour; the header shows the date; the text
// of a card that is not selected takes one line and the selected card shows it whole.
// The host's frame keeps 14 points on the left, 12 on the right and at the top and 8 at the
// bottom around its header and its page's scroll area, whichever page it shows.
TEST_F(SidePanels, TheHostFrameKeepsItsMarginsAroundHeaderAndPage) {
    open_pages(2);
    struct Case {
        settings::SidePanel page;
        const char* title;
    };
    for (const Case& c : {Case{settings::SidePanel::Pages, "Pages"},
                          Case{settings::SidePanel::Layers, "Layers"},
                          Case{settings::SidePanel::Signatures, "Signatures"}}) {
        show_panel(c.page);
        const auto area = docking::stored_inspector_area();
        ASSERT_TRUE(area) << c.title;
        // The header's title; the rail has a button of the same name.
        const WidgetNode* title = nullptr;
        for (const auto& [id, n] : tree_.nodes)
            if (n.label == c.title && n.role == "Label") title = &n;
        ASSERT_TRUE(title && title->bounds) << c.title;
        EXPECT_FLOAT_EQ(title->bounds->x0, area->min_x + 14) << c.title;
        EXPECT_FLOAT_EQ(title->bounds->y0, area->min_y + 12) << c.title;
        // The page's scroll area: the group that starts at the left margin below the header.
        const WidgetNode* scroll = nullptr;
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "Group" && n.bounds && n.bounds->x0 == area->min_x + 14 &&
                n.bounds->y0 > title->bounds->y1)
                scroll = &n;
        ASSERT_TRUE(scroll) << c.title;
        EXPECT_FLOAT_EQ(scroll->bounds->x1, area->max_x - 12) << c.title;
        EXPECT_FLOAT_EQ(scroll->bounds->y1, area->max_y - 8) << c.title;
    }
}

// The host outlines its area with a 1-point hairline in the light theme's #e8e8eb.
TEST_F(SidePanels, TheHostFrameIsOutlinedByAHairline) {
    open_pages(1);
    show_panel(settings::SidePanel::Layers);
    const auto area = docking::stored_inspector_area();
    ASSERT_TRUE(area);
    const ImU32 hairline = IM_COL32(0xe8, 0xe8, 0xeb, 0xff);
    const auto drawn_near = [&](float x, float y) {
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; data && l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                if (v.col == hairline && std::abs(v.pos.x - x) <= 1 && std::abs(v.pos.y - y) <= 1)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawn_near(area->min_x, area->min_y));
    EXPECT_TRUE(drawn_near(area->max_x, area->min_y));
    EXPECT_TRUE(drawn_near(area->min_x, area->max_y));
    EXPECT_TRUE(drawn_near(area->max_x, area->max_y));
}

// The Signatures header counts the signature fields that hold a signature; a document time
// stamp the validation found outside those fields is listed by the page but not counted.
TEST_F(SidePanels, TheSignaturesCountIsTheSignedFields) {
    struct Case {
        std::vector<bool> fields_signed;
        std::string count;
    };
    const Case cases[] = {{{}, "0"}, {{false}, "0"}, {{true, false, true}, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        open_pages(1);
        engine::OpenDocument* doc = app_.engine.find(tab().document_id);
        ASSERT_NE(doc, nullptr);
        doc->signatures.clear();
        for (std::size_t i = 0; i < c.fields_signed.size(); ++i) {
            sign::pdf::SignatureField field;
            field.full_name = "Sig" + std::to_string(i);
            field.is_signed = c.fields_signed[i];
            doc->signatures.push_back(field);
        }
        sign::SignatureReport stamp;
        stamp.field_name = "DocumentTimestamp";
        stamp.document_timestamp = true;
        stamp.is_signed = true;
        doc->signature_reports.assign(1, stamp);
        show_panel(settings::SidePanel::Signatures);
        const WidgetNode* title = nullptr;
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "Label" && n.label == "Signatures") title = &n;
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->bounds);
        const WidgetNode* beside = nullptr;
        for (const auto& [id, n] : tree_.nodes)
            if (n.role == "Label" && n.bounds && n.label && !n.label->empty() &&
                std::isdigit(static_cast<unsigned char>((*n.label)[0])) &&
                std::abs(n.bounds->y0 - title->bounds->y0) < 8 && n.bounds->x0 > title->bounds->x1)
                beside = &n;
        ASSERT_NE(beside, nullptr);
        EXPECT_EQ(*beside->label, c.count);
    }
}

TEST_F(SidePanels, CommentsHeaderHasSearchLeftOfItsMenusAndCloseRightmost) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    std::vector<float> lefts;
    for (const char* label : {"Search comments", "More options", "Filter comments", "Close"}) {
        const WidgetNode* button = node(label);
        ASSERT_TRUE(button && button->bounds) << label;
        lefts.push_back(button->bounds->x0);
    }
    EXPECT_TRUE(std::ranges::is_sorted(lefts)) << lefts[0] << " " << lefts[1] << " " << lefts[2];
}

// The header's search toggle opens an empty field that takes the keyboard; a second click closes
// it and drops what was typed, and opening it again starts empty.
TEST_F(SidePanels, TheSearchToggleOpensAnEmptyFieldAndClosingDropsItsText) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    std::optional<std::string>& search = app_.side_panels.comments[doc.id].state.filter.search;
    const auto find = [&](std::string_view role) -> const WidgetNode* {
        for (const auto& [id, n] : tree_.nodes)
            if (n.label == "Search comments" && n.role == role) return &n;
        return nullptr;
    };
    const auto click_toggle = [&] {
        const WidgetNode* button = find("Button");
        ASSERT_NE(button, nullptr);
        frame({}, {{WidgetAction::Click, button->id}});
        frame();
    };
    ASSERT_EQ(find("TextInput"), nullptr);
    click_toggle();
    ASSERT_EQ(search, std::optional<std::string>(""));
    const WidgetNode* field = find("TextInput");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(tree_.focus, field->id) << "the opened field takes the keyboard";
    *search = "totals";
    click_toggle();
    EXPECT_FALSE(search.has_value());
    EXPECT_EQ(find("TextInput"), nullptr);
    click_toggle();
    EXPECT_EQ(search, std::optional<std::string>(""));
}

// A current card the filter hides keeps the request to show it: once the filter lets it
// through, the list scrolls it into view and only then drops the request.
TEST_F(SidePanels, TheRequestToShowTheCurrentCardWaitsWhileTheFilterHidesIt) {
    open_with_comments(std::vector<std::string>(30, "Text"));
    show_panel(settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    std::optional<std::string>& search = app_.side_panels.comments[doc.id].state.filter.search;
    search = "words no comment holds";
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    ASSERT_TRUE(add_note("the newest note"));
    ASSERT_TRUE(stored.scroll_to_comment);
    frame();
    frame();
    EXPECT_NE(node("No comments match."), nullptr);
    EXPECT_TRUE(stored.scroll_to_comment) << "dropped while the card was hidden";

    search.reset();
    frame();
    EXPECT_FALSE(stored.scroll_to_comment);
    frame();
    const WidgetNode* card = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (n.label && n.label->find("the newest note") != std::string::npos && n.bounds) card = &n;
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->bounds->y0, 0.0f);
    EXPECT_LT(card->bounds->y0, 800.0f) << "the card far down the list was not scrolled to";
}

// While the filter hides the current card, the reader can fold its page: the request to show the
// card does not open it again each frame.
TEST_F(SidePanels, APageFoldedWhileTheFilterHidesTheCurrentCardStaysFolded) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    auto& state = app_.side_panels.comments[doc.id].state;
    state.filter.hidden_authors = {"Ann"};
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    ASSERT_TRUE(add_note("the newest note"));
    ASSERT_TRUE(stored.scroll_to_comment);
    frame();
    state.collapsed_pages = {0};
    frame();
    frame();
    EXPECT_TRUE(stored.scroll_to_comment) << "the card is still hidden";
    EXPECT_EQ(state.collapsed_pages, std::vector<std::uint64_t>{0}) << "the folded page opened again";
}

// The list's two fields are tall enough to hit, whatever the interface font.
TEST_F(SidePanels, TheCommentFieldsAreAtLeastThirtyPointsHigh) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    app_.side_panels.comments[doc.id].state.filter.search = "";
    frame();
    frame();
    const auto field = [&](std::string_view label) -> const WidgetNode* {
        for (const auto& [id, n] : tree_.nodes)
            if (n.label == label && n.role == "TextInput" && n.bounds) return &n;
        return nullptr;
    };
    const WidgetNode* search = field("Search comments");
    const WidgetNode* add = field("Add a comment");
    ASSERT_TRUE(search && add);
    for (const WidgetNode* f : {search, add})
        EXPECT_GE(f->bounds->y1 - f->bounds->y0, 30.0f) << *f->label;
}

// When a card gives an edit in the frame the add field submits a comment, the card's edit is the
// one carried out; the comment's text goes back into the field rather than being lost.
TEST_F(SidePanels, ACardsEditInTheFrameOfAnAddedCommentWinsAndTheTextStays) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    const std::uint64_t id = doc.id;
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    stored.selected_comment = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    std::string& typed = app_.side_panels.comments[id].new_comment_text;
    typed = "  late words  ";
    frame();
    const auto find = [&](std::string_view label) -> const WidgetNode* {
        for (const auto& [key, n] : tree_.nodes)
            if (n.label == label && n.bounds) return &n;
        return nullptr;
    };
    const WidgetNode* field = find("Add a comment");
    ASSERT_NE(field, nullptr);
    frame({}, {{WidgetAction::Focus, field->id}});
    frame();
    const WidgetNode* check = find("Mark with checkmark");
    ASSERT_NE(check, nullptr);
    // Enter reaches the toolkit's field as the window's key state, in the frame of the click.
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
    io.KeysDown[GLFW_KEY_ENTER] = true;
    frame({KeyEvent{GLFW_KEY_ENTER, 0, true, false}}, {{WidgetAction::Click, check->id}});
    io.KeysDown[GLFW_KEY_ENTER] = false;
    frame();
    frame();

    const auto& comments = app_.side_panels.comments[id].table.comments;
    EXPECT_EQ(std::ranges::count_if(comments, [](const annot::Comment& c) {
                  return c.contents == "late words";
              }),
              0)
        << "the add field's comment was carried out";
    EXPECT_EQ(std::ranges::count_if(comments, [](const annot::Comment& c) {
                  return c.state == "Marked";
              }),
              1)
        << "the card's checkmark was dropped";
    EXPECT_EQ(app_.side_panels.comments[id].new_comment_text, "  late words  ");
}

// A reply being typed is kept when a press elsewhere leaves its box; a card's edit in that same
// frame is carried out too, after it, not dropped for it.
TEST_F(SidePanels, AReplyKeptByAPressElsewhereGoesOutBesideACardsEdit) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    const std::uint64_t id = tab().document_id;
    app_.tabs[*app_.active_tab].selected_comment = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    frame();
    const auto find = [&](std::string_view label) -> const WidgetNode* {
        for (const auto& [key, n] : tree_.nodes)
            if (n.label == label && n.bounds) return &n;
        return nullptr;
    };
    const WidgetNode* box = find("Add a reply");
    ASSERT_NE(box, nullptr);
    frame({}, {{WidgetAction::Focus, box->id}});
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("Agreed");
    frame();
    ASSERT_EQ(app_.side_panels.comments[id].state.reply_text, "Agreed");
    const WidgetNode* check = find("Mark with checkmark");
    ASSERT_NE(check, nullptr);
    // The press lands low in the panel, below every card, as the checkmark is clicked.
    pointer_ = ImVec2(1100, 780);
    buttons_[0] = true;
    frame({}, {{WidgetAction::Click, check->id}});
    buttons_[0] = false;
    frame();
    frame();

    const auto& comments = app_.side_panels.comments[id].table.comments;
    EXPECT_EQ(std::ranges::count_if(comments, [](const annot::Comment& c) {
                  return c.contents == "Agreed";
              }),
              1)
        << "the typed reply was lost";
    EXPECT_EQ(std::ranges::count_if(comments, [](const annot::Comment& c) {
                  return c.state == "Marked";
              }),
              1)
        << "the card's checkmark was dropped";
}

TEST_F(SidePanels, CardsShowTheirKindDateAndTextAsTheSelectionAsks) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    EXPECT_NE(node("Rectangle"), nullptr) << "the kind stands for the missing text";

    std::string words = "word";
    for (int i = 0; i < 60; ++i) words += " word";
    ASSERT_TRUE(add_note(words));
    frame();
    frame();
    const auto text_height = [&]() -> float {
        const WidgetNode* shown = node(words);
        return shown && shown->bounds ? shown->bounds->y1 - shown->bounds->y0 : 0;
    };
    const float whole = text_height();
    const WidgetNode* check = node("Mark with checkmark");
    ASSERT_TRUE(check && check->bounds);
    EXPECT_EQ(check->bounds->x1 - check->bounds->x0, 22) << "the selected card's checkmark";
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    stored.selected_comment.reset();
    frame();
    frame();
    const float one_line = text_height();
    EXPECT_GT(one_line, 0);
    EXPECT_LT(one_line, 24);
    EXPECT_GT(whole, 2 * one_line) << "the selected card wraps its whole text";

    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    const auto& comments = app_.side_panels.comments[doc.id].table.comments;
    const auto added = std::find_if(comments.begin(), comments.end(), [&](const annot::Comment& c) {
        return c.contents == words;
    });
    ASSERT_NE(added, comments.end());
    ASSERT_TRUE(added->modified);
    EXPECT_NE(node(*added->modified), nullptr) << "the date as the comment stores it";
}

// The selected card being edited: its text editor takes the keys unasked and its reply editor
// starts one line high, both as wide as the card with 10 x 6 margins; Post sits under the reply
// editor at its right end; Save is white on the accent; Save and Post have corners of 12; a
// reply's header stands 2 px over its text.
TEST_F(SidePanels, TheCardsEditorsAndButtonsKeepTheirLook) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    auto& panel = app_.side_panels.comments[tab().document_id];
    ASSERT_FALSE(panel.table.comments.empty());
    const annot::Comment& c = panel.table.comments.front();
    const comments::CommentKey key{c.page, c.index};
    app_.tabs[*app_.active_tab].selected_comment = key;
    panel.state.reply_text = "Agreed";
    frame();
    const WidgetNode* post = node("Post");
    ASSERT_NE(post, nullptr);
    frame({}, {{WidgetAction::Click, post->id}});
    frame();
    frame();
    panel.state.editing = {key, std::string("text")};
    panel.state.reply_text = "More";
    for (int i = 0; i < 7; ++i)
        frame();

    const WidgetNode* editor = node("Comment text");
    const WidgetNode* reply = node("Add a reply");
    post = node("Post");
    ASSERT_TRUE(editor && editor->bounds && reply && reply->bounds && post && post->bounds);
    const WidgetNode* save = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (n.label == "Save" && n.bounds && n.bounds->y0 >= editor->bounds->y1 &&
            n.bounds->y1 <= reply->bounds->y0)
            save = &n;
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(tree_.focus, editor->id);

    const auto height = [](const WidgetNode* n) { return n->bounds->y1 - n->bounds->y0; };
    const auto width = [](const WidgetNode* n) { return n->bounds->x1 - n->bounds->x0; };
    const double line = height(editor) - height(reply);
    EXPECT_GT(line, 0) << "two lines over one";
    EXPECT_DOUBLE_EQ(height(reply) - line, 12);
    EXPECT_DOUBLE_EQ(width(reply), width(editor));
    EXPECT_GE(post->bounds->y0, reply->bounds->y1);
    EXPECT_DOUBLE_EQ(post->bounds->x1, reply->bounds->x1);

    // The painted vertices in a widget's bounds: whether one has the colour, and how far below
    // the top the fill of that colour starts on its left edge (the corner's radius).
    const ImDrawData* data = ImGui::GetDrawData();
    const auto vertices = [&](const WidgetNode* n, ImU32 colour, auto&& each) {
        for (int l = 0; data && l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                if (v.col == colour && v.pos.x >= n->bounds->x0 - 1 &&
                    v.pos.x <= n->bounds->x1 + 1 && v.pos.y >= n->bounds->y0 - 1 &&
                    v.pos.y <= n->bounds->y1 + 1)
                    each(v.pos);
    };
    // The corner's radius: how far from the left the fill's top edge starts. The toolkit makes
    // it no more than half the height less one.
    const auto corner = [&](const WidgetNode* n, ImU32 fill) {
        double left = n->bounds->x1;
        vertices(n, fill, [&](ImVec2 at) {
            if (at.y <= n->bounds->y0 + 1) left = std::min<double>(left, at.x);
        });
        return left - n->bounds->x0;
    };
    const double radius = std::min(12.0, height(save) / 2 - 1);
    const ImU32 accent = theme::packed(theme::palette().accent);
    int white = 0;
    vertices(save, IM_COL32_WHITE, [&](ImVec2) { ++white; });
    EXPECT_GT(white, 0) << "Save's label is white";
    EXPECT_NEAR(corner(save, accent), radius, 1) << "Save is filled with the accent";
    EXPECT_NEAR(corner(post, ImGui::GetColorU32(ImGuiCol_Button)), radius, 1);

    const WidgetNode* text = node("Agreed");
    ASSERT_TRUE(text && text->bounds);
    const WidgetNode* header = nullptr;
    for (const auto& [id, n] : tree_.nodes)
        if (n.bounds && n.bounds->y1 <= text->bounds->y0 &&
            n.bounds->x0 == text->bounds->x0 && (!header || n.bounds->y1 > header->bounds->y1))
            header = &n;
    ASSERT_NE(header, nullptr);
    EXPECT_NEAR(text->bounds->y0 - header->bounds->y1, 2, 0.5);
}

// The box that edits a card's text carries no hint of its own, also while it is empty and not
// yet typed in; it is still found by its name.
TEST_F(SidePanels, AnEmptyCardEditorDrawsNoHint) {
    open_with_comments({"Square"});
    show_panel(settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    auto& panel = app_.side_panels.comments[doc.id];
    ASSERT_FALSE(panel.table.comments.empty());
    const annot::Comment& c = panel.table.comments.front();
    panel.state.editing = {{c.page, c.index}, std::string()};
    frame();
    frame();
    const WidgetNode* editor = node("Comment text");
    ASSERT_TRUE(editor && editor->bounds);
    const ImU32 hint = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    int drawn = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == hint && v.pos.x >= editor->bounds->x0 && v.pos.x <= editor->bounds->x1 &&
                v.pos.y >= editor->bounds->y0 && v.pos.y <= editor->bounds->y1)
                ++drawn;
    EXPECT_EQ(drawn, 0);
}

// A press on the text of a card that is not the current one selects it, as its header does.
// A click on one card moves the selection off the other in the same frame: the cards drawn
// after the clicked one never show two current cards.
TEST_F(SidePanels, AClickedCardIsTheOnlyCurrentOneInTheFrameOfTheClick) {
    open_with_comments({"Square", "Circle"});
    show_panel(settings::SidePanel::Comments);
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    stored.selected_comment = std::pair<std::uint64_t, std::uint64_t>{0, 1};
    frame();
    frame();
    // The cards' header rows, top to bottom.
    const auto headers = [&] {
        std::vector<const WidgetNode*> out;
        for (const auto& [id, n] : tree_.nodes)
            if (n.selected && n.bounds && n.label && n.label->find(": ") != std::string::npos)
                out.push_back(&n);
        std::ranges::sort(out, {}, [](const WidgetNode* n) { return n->bounds->y0; });
        return out;
    };
    std::vector<const WidgetNode*> cards = headers();
    ASSERT_EQ(cards.size(), 2u);
    ASSERT_FALSE(*cards[0]->selected);
    ASSERT_TRUE(*cards[1]->selected);
    frame({}, {{WidgetAction::Click, cards[0]->id}});
    cards = headers();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_FALSE(*cards[1]->selected) << "the card below still drawn as the current one";
    EXPECT_EQ(stored.selected_comment, (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

TEST_F(SidePanels, TheWholeBoxOfAnotherCardSelectsIt) {
    open_with_comments({"Square", "Circle"});
    show_panel(settings::SidePanel::Comments);
    settings::DocumentTab& stored = app_.tabs[*app_.active_tab];
    stored.selected_comment.reset();
    frame();
    const WidgetNode* oval = node("Oval");  // the second card's text line
    ASSERT_TRUE(oval && oval->bounds);
    pointer_ = ImVec2(static_cast<float>(oval->bounds->x0 + 4),
                      static_cast<float>((oval->bounds->y0 + oval->bounds->y1) / 2));
    frame();
    buttons_[0] = true;
    frame();
    buttons_[0] = false;
    frame();
    frame();
    EXPECT_EQ(stored.selected_comment, (std::pair<std::uint64_t, std::uint64_t>{0, 1}));
}

// While the document's comments are read on a thread, the panel's frames go on without waiting
// and say that the comments are being read; once the reading ends the window is woken and the
// next frame shows the cards.
TEST_F(SidePanels, CommentsBeingReadShowALineUntilTheCardsCanShow) {
    open_with_comments({"Text", "Square"});
    widgets::choose_side_panel(app_, settings::SidePanel::Comments);
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    app_.side_panels.comments.erase(doc.id);  // as if the panel had not read them yet

    // The view's record of this revision, whose reading goes on until the test lets it end.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto record = std::make_shared<canvas::PageAnnotations>(*page_annotations_of(doc));
    record->every_comment = std::make_shared<canvas::RevisionComments>(
        [released, document = std::make_shared<const cos::Document>(doc.document->clone())] {
            released.wait_for(std::chrono::seconds(30));
            return annot::list_comments(*document);
        },
        [] { return false; });
    canvas::tab_view_for(app_, *app_.active_tab).annotations = record;
    const auto woken = std::make_shared<std::atomic<int>>(0);
    app_.wake = [woken] { ++*woken; };

    const auto cards = [&] {
        return std::ranges::count_if(tree_.nodes, [](const auto& entry) {
            const std::string label = entry.second.label.value_or("");
            return label.starts_with("Note:") || label.starts_with("Rectangle:");
        });
    };
    frame();
    EXPECT_NE(node("Reading comments…"), nullptr);
    EXPECT_EQ(node("No comments yet."), nullptr);
    EXPECT_EQ(cards(), 0);
    EXPECT_EQ(*woken, 0);

    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (*woken == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(*woken, 1);
    frame();
    EXPECT_EQ(node("Reading comments…"), nullptr);
    EXPECT_EQ(cards(), 2);
}


// The Tags page reads no document: it lists the tags its host hands it, labels the handed marked
// content, starts afresh for another document and greys its fields without the right to edit.
using TagsPanelFrames = testing_frames::ToolkitFrames;

TEST_F(TagsPanelFrames, ThePageShowsWhatItsHostHandsIt) {
    std::vector<a11y::tags::TagNode> nodes(2);
    nodes[0].tag_type = "Document";
    nodes[0].id = {5, 0};
    nodes[1].tag_type = "P";
    nodes[1].title = "Intro";
    nodes[1].id = {6, 0};
    nodes[1].depth = 1;
    nodes[1].parent = cos::ObjectId{5, 0};
    nodes[1].page = 2;
    const std::vector<a11y::tags::TagContent> references{{2, " Total ", 7}, {{}, "", 8}};
    a11y_ui::TagsPanelState state;
    a11y_ui::TagsPanelOutcome outcome;
    const theme::Palette p = theme::palette();
    bool may_edit = false;
    std::uint64_t document = 1;
    const auto draw = [&] {
        outcome = a11y_ui::tags_panel(p.text_secondary, p.text_muted, document, nodes, references,
                                      state, may_edit);
    };
    frame(draw);
    EXPECT_EQ(state.document, 1u);
    EXPECT_EQ(state.selected, (cos::ObjectId{5, 0}));
    EXPECT_EQ(labelled("2 tags").size(), 1u);
    const auto field_disabled = [&](std::string_view label) {
        for (const WidgetNode& n : labelled(label))
            if (n.role == "TextInput") return n.disabled;
        ADD_FAILURE() << "no field " << label;
        return false;
    };
    for (const char* label : {"Tag type", "Title", "Actual text", "Alternate text", "Language"})
        EXPECT_TRUE(field_disabled(label)) << label;
    const WidgetNode placed = only("MCID 7 \u00b7 Go to page 3 \u00b7 Total");
    EXPECT_EQ(labelled("MCID 8").size(), 1u);

    frame(draw, {{WidgetAction::Click, placed.id}});
    EXPECT_EQ(outcome.go_to_page, 2u);
    EXPECT_FALSE(outcome.edit);
    may_edit = true;
    frame(draw);
    EXPECT_FALSE(field_disabled("Tag type"));

    state.search = "intro";
    document = 2;
    frame(draw);
    EXPECT_EQ(state.document, 2u);
    EXPECT_TRUE(state.search.empty()) << "another document starts afresh";
    nodes.clear();
    frame(draw);
    EXPECT_EQ(labelled("This document has no editable structure tags.").size(), 1u);
    EXPECT_TRUE(labelled("Tag type").empty());
}

}  // namespace
}  // namespace folionix::ui
