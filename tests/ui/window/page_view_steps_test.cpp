#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/widget_scope.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/page_view/page_view_steps.hpp"

namespace folionix::ui {
namespace {

// The whole window drawn in headless frames around one open document.
class PageViewSteps : public ::testing::Test {
protected:
    PageViewSteps() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~PageViewSteps() override { ImGui::DestroyContext(); }

    void frame(std::vector<KeyEvent> keys = {},
               std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        tree_ = folionix::testing::app_frame(app_, time_,
                                             {.actions = std::move(actions),
                                              .pointer = pointer_,
                                              .keys = std::move(keys),
                                              .step = 0.1});
    }

    const WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label == label) return &n;
        }
        return nullptr;
    }

    const WidgetNode* snapshot_close() const {
        return folionix::testing::labelled_beside(tree_, "You are viewing revision", "Close");
    }

    void open_pages(int pages) {
        engine::testing::FixtureSpec spec;
        spec.pages = pages;
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        app_.opening.new_documents->push(
            {"pages.pdf", {built->bytes().begin(), built->bytes().end()}});
        frame();
        frame();
    }

    DocumentTab& tab() { return canvas::tab_view_for(app_, *app_.active_tab).tab; }
    std::uint64_t page_count() { return app_.current_document()->page_count(); }

    App app_;
    WidgetTree tree_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    double time_ = 0;
};

TEST_F(PageViewSteps, DeletingTheLastPagesInThePagesPanelKeepsTheCurrentPageInside) {
    open_pages(5);
    widgets::choose_side_panel(app_, settings::SidePanel::Pages);
    frame();
    frame();
    tab().page_selection = {3, 4};
    tab().go_to_page(4);
    frame();
    const auto& rect = app_.side_panels.pages.at(tab().document_id).rect;
    ASSERT_TRUE(rect);
    pointer_ = ImVec2((rect->x0 + rect->x1) / 2, (rect->y0 + rect->y1) / 2);
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    for (int i = 0; i < 3; ++i) {
        frame();
        ASSERT_EQ(page_count(), 3u);
        EXPECT_LT(tab().current_page, 3u) << "frame " << i;
        EXPECT_LT(app_.tabs[*app_.active_tab].current_page, 3u) << "frame " << i;
    }
}

TEST_F(PageViewSteps, QueuedPageDeletionKeepsAPageAndMovesTheCurrentPage) {
    open_pages(5);
    struct Case {
        std::set<std::uint64_t> selection;
        std::uint64_t current;
        std::optional<std::vector<std::uint64_t>> deleted;
        std::uint64_t current_after;
    };
    const Case cases[] = {
        {{1, 3}, 4, std::vector<std::uint64_t>{1, 3}, 2},
        {{}, 2, std::vector<std::uint64_t>{2}, 2},
        {{3, 4}, 4, std::vector<std::uint64_t>{3, 4}, 2},
        {{0, 1, 2, 3, 4}, 1, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        DocumentTab& t = tab();
        t.pending_operation.reset();
        t.page_selection = c.selection;
        t.current_page = c.current;
        t.queue_delete_pages(5);
        EXPECT_EQ(t.current_page, c.current_after) << c.current;
        if (!c.deleted) {
            EXPECT_FALSE(t.pending_operation) << "the document keeps a page";
            EXPECT_EQ(t.page_selection, c.selection);
            continue;
        }
        ASSERT_TRUE(t.pending_operation);
        const auto* del = std::get_if<engine::EditOp::DeletePages>(&t.pending_operation->data);
        ASSERT_NE(del, nullptr);
        EXPECT_EQ(del->pages, *c.deleted);
        EXPECT_TRUE(t.page_selection.empty());
    }
}

TEST_F(PageViewSteps, SnapshotBarCloseAsksFirstWhenChangesWouldBeLost) {
    open_pages(2);
    tab().snapshot = SnapshotSource{"source.pdf", 3, true};
    app_.engine.find(tab().document_id)->modified = true;
    frame();
    // The bar's own Close, not the side panel's.
    const WidgetNode* close = snapshot_close();
    ASSERT_NE(close, nullptr);
    frame({}, {{WidgetAction::Click, close->id}});
    frame();
    // The unsaved-changes prompt asks; the tab stays.
    EXPECT_EQ(app_.tabs.size(), 1u);
    EXPECT_TRUE(app_.command_state.pending_close);
    EXPECT_FALSE(tab().close_requested);

    app_.command_state.pending_close.reset();
    app_.prompts.save_prompt.reset();
    app_.engine.find(tab().document_id)->modified = false;
    frame();
    close = snapshot_close();
    ASSERT_NE(close, nullptr);
    frame({}, {{WidgetAction::Click, close->id}});
    frame();
    EXPECT_TRUE(app_.tabs.empty());
}

TEST_F(PageViewSteps, ClosingOneOfTwoTabsOnOneDocumentClosesOnlyThatTab) {
    open_pages(2);
    settings::DocumentTab second = app_.tabs[0];
    app_.tabs.push_back(second);
    app_.active_tab = 1;
    frame();
    tab().close_requested = true;
    frame();
    frame();
    ASSERT_EQ(app_.tabs.size(), 1u);
    // The document stays open for the tab that still shows it.
    ASSERT_NE(app_.current_document(), nullptr);
    EXPECT_EQ(app_.current_document()->page_count(), 2u);
    EXPECT_FALSE(tab().close_requested);
}

TEST_F(PageViewSteps, GridKeysDeleteTheSelectionAndEscapeEmptiesIt) {
    open_pages(4);
    tab().organize_view = true;
    frame();
    EXPECT_NE(node("Insert a file at the end"), nullptr);
    EXPECT_NE(folionix::testing::labelled_beside(tree_, "Save pages", "Close"), nullptr)
        << "the grid header closes the grid";
    tab().page_selection = {1, 2};
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}, KeyEvent{GLFW_KEY_ESCAPE, 0, true, false}});
    frame();
    EXPECT_EQ(page_count(), 2u);
    EXPECT_TRUE(tab().page_selection.empty());
    // Every page selected: Delete leaves them.
    tab().page_selection = {0, 1};
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    frame();
    EXPECT_EQ(page_count(), 2u);
    // A zoom request is clamped and anchors the grid.
    tab().grid_zoom_request = 9.0f;
    frame();
    EXPECT_FLOAT_EQ(tab().grid_zoom, 3.0f);
    EXPECT_TRUE(tab().grid_scroll_anchor);
}

// The grid builds a row of cards beyond the view on either side; only the cards in view ask
// for their thumbnails first.
TEST_F(PageViewSteps, GridCardsOutOfViewWaitForTheirThumbnails) {
    open_pages(40);
    tab().organize_view = true;
    frame();
    frame();
    const auto& wanted = tab().thumbnails_wanted;
    ASSERT_TRUE(wanted.contains(0));
    EXPECT_TRUE(wanted.at(0)) << "the first card is in view";
    EXPECT_TRUE(std::ranges::any_of(wanted, [](const auto& e) { return !e.second; }))
        << "the cards of the row below the view are wanted, not urgently";
    EXPECT_FALSE(wanted.contains(39)) << "rows further down are not built";
}

// The middle button grabs the grid as it grabs the pages: dragged up, the grid scrolls down by
// as much; let go, it stays; and the pan ends with the button.
TEST_F(PageViewSteps, MiddleButtonDragScrollsTheGrid) {
    open_pages(40);
    tab().organize_view = true;
    frame();
    frame();
    const auto grid_scroll = [] {
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
            if (std::string_view(w->Name).find("page-grid-") != std::string_view::npos)
                return w->Scroll.y;
        }
        return -1.0f;
    };
    ASSERT_EQ(grid_scroll(), 0.0f);
    const ImVec2 start(600, 500);
    const auto drag = [&](ImVec2 at, bool held) {
        tree_ = folionix::testing::app_frame(
            app_, time_, {.pointer = at, .buttons = {false, false, held}, .step = 0.1});
    };
    drag(start, true);
    EXPECT_TRUE(canvas::tab_view_for(app_, *app_.active_tab).middle_pan.active);
    drag(ImVec2(600, 380), true);
    drag(ImVec2(600, 380), false);
    drag(ImVec2(600, 380), false);
    EXPECT_NEAR(grid_scroll(), 120.0f, 1.0f);
    EXPECT_FALSE(canvas::tab_view_for(app_, *app_.active_tab).middle_pan.active);
}

// While an added text item is retyped, its old text is covered, until the page drawn without
// it is in, by white 1 point larger than the item on every side at any zoom.
TEST_F(PageViewSteps, RetypedItemIsCoveredOnePointBeyondItsRectangle) {
    open_pages(1);
    tab().fit_mode = FitMode::Manual;
    tab().zoom = 3;
    frame();
    frame();
    ASSERT_FALSE(tab().page_rects.empty());
    const float scale = tab().page_rects.front().second.width() / 612;
    canvas::TextBoxEdit box;
    box.target = 7;
    box.text = box.initial_text = "Old";
    box.rect = box.opening_rect = {100, 600, 200, 630};
    box.page = 0;
    app_.quick_tool = {settings::QuickTool::Kind::AddText, 0, 0};
    tab().tools.text_boxes.box = box;
    frame();
    const ImGuiWindow* area =
        ImGui::FindWindowByName(fmt::format("##added-text-{}", tab().document_id).c_str());
    ASSERT_NE(area, nullptr);
    // The cover is the area's first shape, drawn before its field and buttons.
    ASSERT_GE(area->DrawList->VtxBuffer.Size, 4);
    float left = FLT_MAX, right = -FLT_MAX, top = FLT_MAX, bottom = -FLT_MAX;
    for (int i = 0; i < 4; ++i) {
        const ImDrawVert& v = area->DrawList->VtxBuffer[i];
        EXPECT_EQ(v.col, IM_COL32_WHITE);
        left = std::min(left, v.pos.x);
        right = std::max(right, v.pos.x);
        top = std::min(top, v.pos.y);
        bottom = std::max(bottom, v.pos.y);
    }
    EXPECT_NEAR(right - left, 100 * scale + 2, 0.01f);
    EXPECT_NEAR(bottom - top, 30 * scale + 2, 0.01f);
}

// The text box's field is white under the typing unless the box asks for no background.
TEST_F(PageViewSteps, ATextBoxFieldIsWhiteUnlessItHasNoBackground) {
    open_pages(1);
    app_.quick_tool = {settings::QuickTool::Kind::AddText, 0, 0};
    for (const bool no_background : {false, true}) {
        canvas::TextBoxEdit box;
        box.rect = box.opening_rect = {100, 600, 200, 630};
        box.no_background = no_background;
        tab().tools.text_boxes.box = box;
        frame();
        const WidgetNode* field = node("Type text");
        ASSERT_TRUE(field && field->bounds) << no_background;
        const WidgetRect r = *field->bounds;
        // Only the box's own windows (its area and the field's scrolling child): the page
        // image under the box is drawn white-tinted too.
        const std::string area = fmt::format("##added-text-{}", tab().document_id);
        bool white = false;
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (!std::string_view(window->Name).starts_with(area)) continue;
            for (const ImDrawVert& v : window->DrawList->VtxBuffer)
                white |= v.col == IM_COL32_WHITE && v.pos.x >= r.x0 - 1 && v.pos.x <= r.x1 + 1 &&
                         v.pos.y >= r.y0 - 1 && v.pos.y <= r.y1 + 1;
        }
        EXPECT_EQ(white, !no_background) << no_background;
    }
}

// With a box open, a click elsewhere on the page finishes it and opens the next box there, on
// another added text or on the empty page; that box stays open with the keyboard: the click
// that took the focus from the first box finishes only the first.
TEST_F(PageViewSteps, AClickAwayFromAnOpenBoxOpensTheNextBoxThere) {
    open_pages(1);
    for (const double y : {600.0, 400.0}) {
        engine::AddedItemSpec item;
        item.text = fmt::format("Item at {}", y);
        item.rect = {100, y, 300, y + 30};
        ASSERT_TRUE(editing::apply_edit(app_, engine::EditOp{engine::EditOp::AddTextBox{item, 0}}));
    }
    for (int i = 0; i < 30; ++i) frame();
    app_.quick_tool = {settings::QuickTool::Kind::AddText, 0, 0};
    frame();
    ASSERT_FALSE(tab().page_rects.empty());
    const auto page = tab().page_rects.front().second;
    const float scale = page.width() / 612;
    // Clicks in turn: on the first item, on the empty page, on the second item, on the first.
    const struct {
        double y;
        const char* text;
    } clicks[] = {{600, "Item at 600"}, {200, ""}, {400, "Item at 400"}, {600, "Item at 600"}};
    for (const auto& click : clicks) {
        const ImVec2 at(page.min.x + 150 * scale,
                        page.min.y + static_cast<float>(792 - click.y - 15) * scale);
        for (const bool down : {true, false}) {
            tree_ = folionix::testing::app_frame(
                app_, time_, {.pointer = at, .buttons = {down, false, false}, .step = 0.1});
        }
        for (int i = 0; i < 5; ++i) frame();
        ASSERT_TRUE(tab().tools.text_boxes.box) << click.y << ": the box closed as it opened";
        EXPECT_EQ(tab().tools.text_boxes.box->text, click.text) << click.y;
        const WidgetNode* field = node("Type text");
        ASSERT_TRUE(field) << click.y;
        EXPECT_EQ(tree_.focus, field->id) << click.y << ": the box holds the keyboard";
    }
}

// A rectangle drawn with the crop tool crops the page and puts the tool away.
TEST_F(PageViewSteps, CropDrawnWithTheCropToolLeavesTheTool) {
    open_pages(1);
    app_.quick_tool = {settings::QuickTool::Kind::Crop, 0, 0};
    frame();
    frame();
    ASSERT_FALSE(tab().page_rects.empty());
    const canvas::ScreenRect page = tab().page_rects.front().second;
    const auto at = [&](float dx, float dy, bool held) {
        tree_ = folionix::testing::app_frame(
            app_, time_,
            {.pointer = ImVec2(page.min.x + dx, page.min.y + dy), .buttons = {held}, .step = 0.1});
    };
    at(60, 60, false);
    at(60, 60, true);
    at(160, 160, true);
    at(260, 260, true);
    at(260, 260, false);
    frame();
    ASSERT_FALSE(app_.current_document()->undo.empty());
    EXPECT_EQ(app_.current_document()->undo.back().label, "Crop page");
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::Select);
}

// The tool palette is drawn in every frame of the page view, under an open dialog too, where
// its tools cannot be chosen.
TEST_F(PageViewSteps, ToolPaletteStaysUnderADialogOutOfUse) {
    open_pages(1);
    frame();
    const auto palette = [] { return ImGui::FindWindowByName("##tool-palette"); };
    ASSERT_NE(palette(), nullptr);
    ASSERT_TRUE(palette()->Active);
    app_.dialog.open(settings::Dialog::PageBoxes);
    frame();
    frame();
    ASSERT_TRUE(app_.dialog.is_open());
    EXPECT_TRUE(palette()->Active);
    const auto enabled_in_palette = [&] {
        int enabled = 0;
        for (const auto& [id, n] : tree_.nodes) {
            if (n.bounds && !n.disabled && n.bounds->x0 >= palette()->Pos.x &&
                n.bounds->x1 <= palette()->Pos.x + palette()->Size.x &&
                n.bounds->y0 >= palette()->Pos.y &&
                n.bounds->y1 <= palette()->Pos.y + palette()->Size.y)
                ++enabled;
        }
        return enabled;
    };
    EXPECT_EQ(enabled_in_palette(), 0);
    app_.dialog.close();
    frame();
    frame();
    EXPECT_GT(enabled_in_palette(), 0);
}

TEST_F(PageViewSteps, LinksIntoOtherPdfFilesAskOrSayWhyNot) {
    open_pages(1);
    const std::uint64_t id = tab().document_id;
    // A document never saved has no folder for a relative link.
    tab().linked_pdf = canvas::LinkedPdfRequest{"other.pdf", std::nullopt, std::nullopt, id, std::nullopt};
    frame();
    EXPECT_EQ(app_.status_text.value_or(""), "Couldn't follow linked PDF: a relative link needs a source document path");
    EXPECT_FALSE(tab().linked_pdf);
    // An absolute path always goes to the confirmation prompt first.
    tab().linked_pdf = canvas::LinkedPdfRequest{"/tmp/elsewhere.pdf", 2, std::nullopt, id, std::nullopt};
    frame();
    ASSERT_TRUE(app_.prompts.linked_pdf_prompt);
    EXPECT_EQ(app_.prompts.linked_pdf_prompt->path, std::filesystem::path("/tmp/elsewhere.pdf"));
    EXPECT_EQ(app_.prompts.linked_pdf_prompt->page, 2u);
    EXPECT_EQ(app_.tabs.size(), 1u);
}

TEST_F(PageViewSteps, SnapshotRendersTheDraggedAreaAtTheViewScale) {
    open_pages(1);
    tab().fit_mode = FitMode::Manual;
    tab().zoom = 1;
    frame();
    frame();
    ASSERT_FALSE(tab().page_rects.empty());
    const canvas::ScreenRect page = tab().page_rects.front().second;
    app_.quick_tool.kind = settings::QuickTool::Kind::Snapshot;
    // 75 × 30 interface points of the page: 100 × 40 page points at zoom 1 (4/3 points each).
    canvas::MarqueeRequest request;
    request.page = 0;
    request.screen = {{page.min.x + 10, page.min.y + 20}, {page.min.x + 10 + 100 * 4.0f / 3, page.min.y + 20 + 40 * 4.0f / 3}};
    canvas::area_request_step(app_, app_.last_snapshot, tab(), *app_.current_document(), request);
    ASSERT_TRUE(app_.last_snapshot);
    EXPECT_EQ(app_.last_snapshot->width, 100u);
    EXPECT_EQ(app_.last_snapshot->height, 40u);
    // Copied, or the missing clipboard program named; never silent.
    const std::string status = app_.status_text.value_or("");
    EXPECT_TRUE(status.starts_with("The selected area has been copied (100 \u00D7 40 pixels)") ||
                status.starts_with("Couldn't take the snapshot:"))
        << status;

    // A sliver does nothing at all.
    app_.last_snapshot.reset();
    app_.status_text.reset();
    request.screen.max.x = request.screen.min.x + 1;
    canvas::area_request_step(app_, app_.last_snapshot, tab(), *app_.current_document(), request);
    EXPECT_FALSE(app_.last_snapshot);
    EXPECT_FALSE(app_.status_text);
}

TEST_F(PageViewSteps, PrintPreviewsLastOnlyWhileThePrintDialogIsOpen) {
    open_pages(3);
    app_.run_command(app_, "print.dialog");
    ASSERT_TRUE(app_.dialog.is_open());
    for (int i = 0; i < 200 && tab().print_renders.empty(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(tab().print_renders.empty()) << "the preview's pages never arrived";
    frame();
    EXPECT_FALSE(tab().print_renders.empty()) << "kept from frame to frame while the dialog is open";

    app_.dialog.close();
    frame();
    EXPECT_TRUE(tab().print_renders.empty());
}

TEST_F(PageViewSteps, NewTextBoxesTakeTheApplicationsLookInEveryTab) {
    open_pages(1);
    open_pages(2);
    ASSERT_EQ(app_.tabs.size(), 2u);
    app_.quick_tool.kind = settings::QuickTool::Kind::AddText;
    // As the Format text rows leave it after a choice in either tab.
    app_.new_text_box_style.size = 16;
    app_.new_text_box_style.family = 1;
    for (const std::size_t shown : {1u, 0u}) {
        app_.active_tab = shown;
        frame();
        EXPECT_EQ(tab().tools.text_boxes.style.size, 16) << shown;
        EXPECT_EQ(tab().tools.text_boxes.style.family, 1) << shown;
    }
}

}  // namespace
}  // namespace folionix::ui
