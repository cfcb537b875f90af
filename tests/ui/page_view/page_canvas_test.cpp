#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <imgui.h>

#include "engine/document/page_info.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/page_layout.hpp"

namespace folionix::ui::canvas {
namespace {

struct PaintedIcon {
    ScreenRect square;
    std::string name;
    Rgba tint;
};

// One 200 × 300 page at (50, 40) whose render failed, drawn with an icon painter that records.
TEST(PageCanvas, AFailedPageShowsTheAlertIconAboveItsCentre) {
    folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    std::vector<engine::PageInfo> pages(1);
    pages[0].width = 200;
    pages[0].height = 300;
    PageLayout layout;
    layout.page_rects = {ScreenRect{{50, 40}, {250, 340}}};
    layout.shown_pages = {0};
    DocumentTab tab;
    tab.render_errors[0] = "broken stream";
    std::vector<PaintedIcon> painted;
    PageToolContext tools;
    tools.paint_icon = [&](ImDrawList*, const ScreenRect& square, std::string_view name, Rgba tint) {
        painted.push_back({square, std::string(name), tint});
    };
    CanvasFrame frame;
    frame.pages = pages;
    frame.layout = &layout;
    frame.visible = ScreenRect{{0, 0}, {800, 600}};
    frame.tools = &tools;

    ImGui::NewFrame();
    ImGui::Begin("canvas");
    const CanvasOutput out = page_canvas(tab, frame);
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext();

    // A failed page asks for no image.
    EXPECT_TRUE(out.wishes.empty());
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].name, "triangle-alert");
    EXPECT_EQ(painted[0].tint, (Rgba{0xc8, 0x3a, 0x3a, 255}));
    // Size 26 in a 28-point box centred 26 above the page's centre (150, 190).
    EXPECT_FLOAT_EQ(painted[0].square.width(), 26);
    EXPECT_FLOAT_EQ(painted[0].square.height(), 26);
    EXPECT_FLOAT_EQ(painted[0].square.centre().x, 150);
    EXPECT_FLOAT_EQ(painted[0].square.centre().y, 164);
}

}  // namespace
}  // namespace folionix::ui::canvas
