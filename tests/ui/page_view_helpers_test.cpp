/*
 * Checks the small floating areas and rows drawn around the page view. Each test runs the helpers
 * inside a toolkit frame, then inspects what the frame left behind: ImGui's windows and their
 * vertices, the recorded widgets, and the returned rectangle.
 */
#include "ui/canvas/page_view_helpers.hpp"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::canvas {
namespace {

using PageViewHelperFrames = testing_frames::ToolkitFrames;

// Looks for one vertex of exactly this packed colour, alpha included. Only the window's own draw
// list is searched, so anything drawn in a child window would not be found.
bool draws_colour(const ImGuiWindow* window, theme::Color colour) {
    const ImU32 packed = theme::packed(colour);
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
        if (v.col == packed)
            return true;
    }
    return false;
}

TEST_F(PageViewHelperFrames, TheChipTakesThePaletteItIsGivenInEveryFrame) {
    const FloatingArea area{"##page-size-chip", ImVec2(40, 300), ImVec2(0, 1), true};
    AreaResponse response;
    // The return to the light palette in the third round catches colours kept from an earlier
    // frame, which a single switch could miss.
    for (const bool dark : {false, true, false}) {
        const theme::Palette palette = theme::palette_for(dark);
        const theme::Palette other = theme::palette_for(!dark);
        frame([&] { response = show_chip(area, "8.5 x 11 in", palette); });
        const ImGuiWindow* chip = ImGui::FindWindowByName("##page-size-chip");
        ASSERT_NE(chip, nullptr);
        EXPECT_TRUE(draws_colour(chip, palette.popup_bg)) << dark;
        EXPECT_TRUE(draws_colour(chip, palette.border)) << dark;
        EXPECT_TRUE(draws_colour(chip, palette.text)) << dark;
        EXPECT_FALSE(draws_colour(chip, other.popup_bg)) << "nothing left of the other theme";
    }
    EXPECT_EQ(only("8.5 x 11 in").role, "Label");
    // Anchored by its bottom-left corner.
    EXPECT_FLOAT_EQ(response.min.x, 40);
    EXPECT_FLOAT_EQ(response.max.y, 300);
    EXPECT_GT(response.max.x, response.min.x + 2 * kChipMarginX);
}

TEST_F(PageViewHelperFrames, ThePopupAreaUsesTheMenuFrameOfTheStyleAndComesToTheFront) {
    ImGuiStyle& style = ImGui::GetStyle();
    style.PopupRounding = 3;
    // Times 255 these channels are 51, 102 and 153, the colour looked for below. The style has to
    // be set before the frame runs, as the window takes its look while it is drawn.
    style.Colors[ImGuiCol_PopupBg] = ImVec4(0.2f, 0.4f, 0.6f, 1);
    const FloatingArea area{"##form-choices-7", ImVec2(100, 100)};
    frame([&] { show_popup_area(area, [] { widgets::label("Option one"); }); });
    const ImGuiWindow* popup = ImGui::FindWindowByName("##form-choices-7");
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->WindowRounding, 3);
    EXPECT_EQ(popup->WindowPadding.x, kMenuMargin);
    EXPECT_EQ(popup->WindowPadding.y, kMenuMargin);
    EXPECT_TRUE(draws_colour(popup, theme::Color{51, 102, 153, 255}));
    EXPECT_EQ(labelled("Option one").size(), 1u);
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    // ImGui keeps this list from back to front, so the last window is the one on top.
    EXPECT_EQ(g.Windows.back(), popup) << "drawn above the window that was open before it";
}

TEST_F(PageViewHelperFrames, ADocumentWithoutPagesShowsOnlyItsMessageAndBarsTakeOneRow) {
    AreaResponse row;
    frame([&] {
        no_pages_message();
        // bar_row gives its rectangle back from inside the frame; row lives outside the lambda so
        // that it can be measured afterwards.
        row = bar_row([] {
            widgets::label("3 pages selected");
            ImGui::SameLine();
            widgets::button("Clear");
        });
    });
    EXPECT_EQ(labelled("This document has no pages.").size(), 1u);
    const WidgetNode& text = only("3 pages selected");
    const WidgetNode& clear = only("Clear");
    EXPECT_LT(text.bounds->x1, clear.bounds->x0) << "left to right";
    EXPECT_GE(row.max.y - row.min.y, ImGui::GetFrameHeight() - 0.01f);
    // The label sits on the button's centre line.
    EXPECT_NEAR((text.bounds->y0 + text.bounds->y1) / 2, (clear.bounds->y0 + clear.bounds->y1) / 2,
                1.0);
}

}  // namespace
}  // namespace folionix::ui::canvas
