#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "engine/document_fixtures.hpp"
#include "organize/embedded_files.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/frame_input.hpp"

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

    App app_;
    WidgetTree tree_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    double time_ = 0;
};

TEST_F(SidePanels, PagesPanelRowsShowTheirPageAndDeleteActsOnlyUnderThePointer) {
    open_pages(5);
    widgets::choose_side_panel(app_, settings::SidePanel::Pages);
    frame();
    frame();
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
    const auto& rect = app_.side_panels.pages.at(tab().document_id).rect;
    ASSERT_TRUE(rect);
    pointer_ = ImVec2((rect->x0 + rect->x1) / 2, (rect->y0 + rect->y1) / 2);
    frame({KeyEvent{GLFW_KEY_DELETE, 0, true, false}});
    frame();
    EXPECT_EQ(app_.current_document()->page_count(), 3u);
    EXPECT_TRUE(tab().page_selection.empty());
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
                          Case{settings::SidePanel::Signatures, "This document has no signatures."}}) {
        widgets::choose_side_panel(app_, c.panel);
        frame();
        frame();
        EXPECT_NE(node(c.text), nullptr) << c.text;
    }
}

// The list is kept between frames, so it must follow every change of the document.
TEST_F(SidePanels, AttachmentsListFollowsEditsAndUndo) {
    open_pages(1);
    widgets::choose_side_panel(app_, settings::SidePanel::Attachments);
    frame();
    frame();
    EXPECT_NE(node("This document has no attachments."), nullptr);

    const std::uint64_t id = tab().document_id;
    const auto attached = app_.engine.commit(id, "Attach", [](cos::Document& doc) {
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

}  // namespace
}  // namespace folionix::ui
