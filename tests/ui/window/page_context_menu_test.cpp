// The pages panel's row menu counts the pages the panel lists, which can differ for a frame from
// the tab's own count while a page list catches up with an edit.
#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/window/docking/page_context_menu.hpp"

namespace folionix::ui {
namespace {

class PageContextMenu : public testing_frames::ToolkitFrames {
  protected:
    // A row standing for page `page`, with the menu of its secondary click.
    void row(std::uint64_t page, std::uint64_t listed) {
        widgets::button("row##page");
        panels::page_context_menu(tab, page, true, listed);
    }
    // Opens the menu with a secondary click on the row.
    void open(std::uint64_t page, std::uint64_t listed) {
        const auto body = [&] { row(page, listed); };
        frame(body);
        pointer = centre(only("row"));
        frame(body);
        right_down = true;
        frame(body);
        right_down = false;
        frame(body);
        frame(body);
    }
    DocumentTab tab;
};

TEST_F(PageContextMenu, DeletePagesCountsThePagesThePanelLists) {
    struct Case {
        std::uint64_t tab_pages;
        std::uint64_t listed;
        bool enabled;
    };
    // Two of the listed pages selected.
    constexpr Case cases[] = {{3, 2, false}, {2, 3, true}, {3, 3, true}, {2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tab_pages << " tab pages, " << c.listed << " listed");
        // A fresh toolkit, so no menu is left open from the case before.
        TearDown();
        SetUp();
        tab = DocumentTab{};
        tab.page_count = c.tab_pages;
        tab.page_selection = {0, 1};
        open(1, c.listed);
        const auto entries = labelled("Delete pages");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].disabled, !c.enabled);
        if (!c.enabled) continue;
        frame([&] { row(1, c.listed); }, {{WidgetAction::Click, entries[0].id}});
        ASSERT_TRUE(tab.pending_operation);
        const auto* deletion = std::get_if<engine::EditOp::DeletePages>(&tab.pending_operation->data);
        ASSERT_NE(deletion, nullptr);
        EXPECT_EQ(deletion->pages, (std::vector<std::uint64_t>{0, 1}));
    }
}

}  // namespace
}  // namespace folionix::ui
