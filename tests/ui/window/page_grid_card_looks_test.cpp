// A card of the organise grid as the whole window draws it, read from the frame's vertices: the
// page's shadow, the label under the thumbnail and the toolbar below the label.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string_view>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/tools/page_grid_layout.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// The box around the last frame's vertices of this colour inside `within`; none when there are
// none.
std::optional<canvas::ScreenRect> drawn_box(ImU32 colour, const canvas::ScreenRect& within) {
    canvas::ScreenRect box = canvas::ScreenRect::nothing();
    bool any = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col != colour || v.pos.x < within.min.x || v.pos.x > within.max.x ||
                v.pos.y < within.min.y || v.pos.y > within.max.y)
                continue;
            any = true;
            box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
            box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
        }
    }
    if (!any) return std::nullopt;
    return box;
}

class PageGridCardLooks : public ::testing::Test {
  protected:
    PageGridCardLooks() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~PageGridCardLooks() override { ImGui::DestroyContext(); }

    void frame() { tree_ = folionix::testing::app_frame(app_, time_, {.step = 0.1}); }

    const WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label == label && n.bounds) return &n;
        }
        return nullptr;
    }

    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

TEST_F(PageGridCardLooks, ShadowLabelAndToolbarSitWhereTheCardPutsThem) {
    engine::testing::FixtureSpec spec;  // one page of 612 by 792 points
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    app_.opening.new_documents->push({"card.pdf", {built->bytes().begin(), built->bytes().end()}});
    frame();
    frame();
    canvas::tab_view_for(app_, *app_.active_tab).tab.organize_view = true;
    for (int i = 0; i < 3; ++i) frame();
    // The check box sits 8 points into the card's corner; the card is one cell.
    const WidgetNode* badge = node("Select page 1");
    ASSERT_NE(badge, nullptr);
    const canvas::ScreenPoint cell = canvas::grid_cell_size(1);
    const canvas::ScreenPoint card_min{static_cast<float>(badge->bounds->x0) - 8,
                                        static_cast<float>(badge->bounds->y0) - 8};
    const canvas::ScreenRect card{card_min, {card_min.x + cell.x, card_min.y + cell.y}};
    const canvas::ScreenRect thumb = canvas::grid_thumbnail_rect(card, 612, 792);
    const theme::Palette p = theme::palette();

    const std::optional<canvas::ScreenRect> shadow = drawn_box(theme::packed(p.shadow), card);
    ASSERT_TRUE(shadow);
    // Anti-aliasing fades the edge over its outer half point: the solid vertices lie half a
    // point inside.
    EXPECT_NEAR(shadow->min.x, thumb.min.x + 0.5f, 0.01f);
    EXPECT_NEAR(shadow->max.x, thumb.max.x - 0.5f, 0.01f);
    EXPECT_NEAR(shadow->min.y, thumb.min.y + 1.5f + 0.5f, 0.01f);
    EXPECT_NEAR(shadow->max.y, thumb.max.y + 1.5f - 0.5f, 0.01f);

    // The page's border lies outside the white page, not over the image's outer pixels.
    const canvas::ScreenRect around{{thumb.min.x - 3, thumb.min.y - 3}, {thumb.max.x + 3, thumb.max.y + 3}};
    const std::optional<canvas::ScreenRect> border = drawn_box(theme::packed(p.border), around);
    ASSERT_TRUE(border);
    // A 1-point line along the page's outer edge, its anti-aliased fringe one point further out
    // (a line over the page's own edge would reach one point less far).
    EXPECT_NEAR(border->min.x, thumb.min.x - 2, 0.1f);
    EXPECT_NEAR(border->min.y, thumb.min.y - 2, 0.1f);
    EXPECT_NEAR(border->max.x, thumb.max.x + 2, 0.1f);
    EXPECT_NEAR(border->max.y, thumb.max.y + 2, 0.1f);

    // The label's glyphs lie in its box 57 to 39 points above the card's bottom, centred on
    // the card.
    const canvas::ScreenRect below{{card.min.x, thumb.max.y + 2}, card.max};
    const std::optional<canvas::ScreenRect> label = drawn_box(theme::packed(p.text_secondary), below);
    ASSERT_TRUE(label);
    EXPECT_GE(label->min.y, card.max.y - 57);
    EXPECT_LE(label->max.y, card.max.y - 39);
    EXPECT_NEAR((label->min.x + label->max.x) / 2, (card.min.x + card.max.x) / 2, 1.5f);

    // The current page's toolbar runs 37 to 11 points above the bottom, under the label.
    const WidgetNode* rotate = node("Rotate page 1 clockwise");
    ASSERT_NE(rotate, nullptr);
    EXPECT_GE(rotate->bounds->y0, card.max.y - 37);
    EXPECT_LE(rotate->bounds->y1, card.max.y - 11);
}

// However small the window, the grid's scroll area scrolls over at least 64 by 64 points.
TEST_F(PageGridCardLooks, TheGridScrollsOverAtLeastSixtyFourPointsEachWay) {
    ImGui::DestroyContext();
    folionix::testing::create_headless_toolkit(ImVec2(120, 120));
    engine::testing::FixtureSpec spec;
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    app_.opening.new_documents->push({"card.pdf", {built->bytes().begin(), built->bytes().end()}});
    frame();
    frame();
    canvas::tab_view_for(app_, *app_.active_tab).tab.organize_view = true;
    for (int i = 0; i < 3; ++i) frame();
    const ImGuiWindow* grid = nullptr;
    for (const ImGuiWindow* window : GImGui->Windows)
        if (std::string_view(window->Name).find("/page-grid-") != std::string_view::npos && !grid)
            grid = window;
    ASSERT_NE(grid, nullptr);
    ASSERT_LT(grid->Size.x, 64);  // the window leaves the grid less than that
    EXPECT_GE(grid->ContentSizeExplicit.x, 64);
    EXPECT_GE(grid->ContentSizeExplicit.y, 64);
}

}  // namespace
}  // namespace folionix::ui
