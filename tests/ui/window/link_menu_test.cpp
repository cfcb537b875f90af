#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "support/app_frame.hpp"
#include "support/document_frames.hpp"
#include "support/pdf_text.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/window/app.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/page_view/document_annotations.hpp"

namespace folionix::ui {
namespace {

// A page with two web links, one above the other, in the page view with the link tool.
class LinkMenu : public folionix::testing::DocumentFrames {
protected:
    void open_links() {
        const std::string link = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [";
        const std::string file = folionix::testing::pdf_of({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] >>",
            link + "100 600 300 650] /A << /S /URI /URI (https://example.com/a) >> >>",
            link + "100 500 300 550] /A << /S /URI /URI (https://example.com/b) >> >>",
        });
        open_document("links.pdf", std::vector<std::uint8_t>(file.begin(), file.end()));
        app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Link};
        frame();
    }
    WidgetTree frame(folionix::testing::FrameOptions options = {}) {
        return folionix::testing::app_frame(app, time_, std::move(options));
    }
    ImVec2 on_screen(double x, double y) {
        const auto placement = canvas::drawn_placement(view().tab, doc(), 0);
        EXPECT_TRUE(placement);
        const canvas::DocumentPages pages{doc().pages};
        const canvas::DrawnPage drawn{0, *placement, pages};
        const canvas::ScreenPoint at = drawn.page_to_screen({x, y});
        return {static_cast<float>(at.x), static_cast<float>(at.y)};
    }
    // A secondary click at a page point: the frame with the button down, then the one after.
    WidgetTree right_click(double x, double y) {
        const ImVec2 at = on_screen(x, y);
        frame({.pointer = at});
        frame({.pointer = at, .buttons = {false, true, false}});
        return frame({.pointer = at});
    }
    static const WidgetNode* item(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role == "MenuItem") return &node;
        return nullptr;
    }
    // The bottom edges of the page's links, top to bottom as listed.
    std::vector<double> link_bottoms() {
        std::vector<double> out;
        for (const annot::LinkInfo& l : links_on_page(doc(), 0)) out.push_back(l.rect[1]);
        return out;
    }
};

// "Delete" removes the link clicked and forgets it as the tool's selection: the link below it
// takes its number, and a selection kept would hand that one to the Delete key.
TEST_F(LinkMenu, DeleteForgetsTheLinkSoTheDeleteKeyCantTakeTheNextOne) {
    open_links();
    const WidgetTree menu = right_click(200, 625);
    const WidgetNode* del = item(menu, "Delete");
    ASSERT_NE(del, nullptr);
    EXPECT_TRUE(view().tab.tools.links.selected);
    frame({.actions = {{WidgetAction::Click, del->id}}});
    frame();
    EXPECT_EQ(link_bottoms(), (std::vector<double>{500}));
    EXPECT_FALSE(view().tab.tools.links.selected);
    EXPECT_FALSE(view().tab.tools.links.context_link);
}

}  // namespace
}  // namespace folionix::ui
