#include <gtest/gtest.h>

#include "page_fixtures.hpp"
#include "ui/canvas/grid_frame.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(GridFrame, KeysActOnTheSelectionOrTheCurrentPage) {
    EXPECT_EQ(grid_selection_list({}, 3), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(grid_selection_list({4, 1}, 3), (std::vector<std::uint64_t>{1, 4}));

    const std::vector<std::uint64_t> one{3};
    GridKeyOutcome out = grid_keys({.erase = true}, one, 5);
    ASSERT_TRUE(out.deletion);
    const auto* deletion = std::get_if<engine::EditOp::DeletePages>(&out.deletion->data);
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->pages, (engine::PageList{3}));

    // Every page selected: Delete does nothing.
    const std::vector<std::uint64_t> all{0, 1, 2};
    EXPECT_FALSE(grid_keys({.erase = true}, all, 3).deletion);

    // Copy then Paste in one frame leaves Paste; Cut wins over Copy.
    EXPECT_EQ(grid_keys({.copy = true, .paste = true}, one, 5).clipboard, GridClipboard::Paste);
    EXPECT_EQ(grid_keys({.copy = true, .cut = true}, one, 5).clipboard, GridClipboard::Cut);
    EXPECT_EQ(grid_keys({.copy = true}, one, 5).clipboard, GridClipboard::Copy);

    // Escape and Delete together delete and then empty the selection.
    out = grid_keys({.erase = true, .escape = true}, one, 5);
    EXPECT_TRUE(out.deletion);
    EXPECT_TRUE(out.clear_selection);
}

TEST(GridFrame, ZoomFromPinchOrRequestClampedAndKeptUnlessItChanges) {
    EXPECT_EQ(next_grid_zoom(1, 1.25f, true, false, std::nullopt), 1.25f);
    EXPECT_EQ(next_grid_zoom(1, 1.25f, false, false, std::nullopt), std::nullopt);  // not over it
    // Pinching while the middle button pans does not zoom; a shortcut request still does.
    EXPECT_EQ(next_grid_zoom(1, 1.25f, true, true, std::nullopt), std::nullopt);
    EXPECT_EQ(next_grid_zoom(1, 1.25f, true, true, 2.0f), 2.0f);
    EXPECT_EQ(next_grid_zoom(1, 1, true, false, 0.1f), 0.5f);
    EXPECT_EQ(next_grid_zoom(1, 1, true, false, 9.0f), 3.0f);
    EXPECT_EQ(next_grid_zoom(1, 1, true, false, 1.0f), std::nullopt);  // no change, no anchor
    EXPECT_EQ(next_grid_zoom(1, 1, true, false, NAN), std::nullopt);
}

TEST(GridFrame, ZoomAnchorsTheCellUnderThePointerElseTheFirstInView) {
    const ScreenRect grid{{0, 100}, {800, 700}};
    const std::vector<GridCell> cells{{0, {{10, 20}, {200, 150}}},  // bottom above the grid's top
                                      {1, {{210, 20}, {400, 150}}},
                                      {4, {{10, 160}, {200, 290}}},
                                      {5, {{210, 160}, {400, 290}}}};
    EXPECT_EQ(grid_zoom_anchor(cells, grid, ScreenPoint{300, 200}), (GridScrollAnchor{5, 60}));
    EXPECT_EQ(grid_zoom_anchor(cells, grid, ScreenPoint{300, 120}), (GridScrollAnchor{1, -80}));
    // Over the gap between cells: the first cell whose bottom lies below the grid's top.
    EXPECT_EQ(grid_zoom_anchor(cells, grid, ScreenPoint{205, 200}), (GridScrollAnchor{0, -80}));
    EXPECT_EQ(grid_zoom_anchor({}, grid, ScreenPoint{205, 200}), std::nullopt);
}

TEST(GridFrame, LargeRendersOnlyForCellsClearlyBiggerThanTheirThumbnail) {
    // 600 × 800 pages fit 240 × 320 at scale 1.
    EXPECT_EQ(ordinary_thumbnail_width(600, 800, 1), 240u);
    EXPECT_EQ(ordinary_thumbnail_width(0, 0, 1), 240u);  // sides count as at least 1
    EXPECT_FLOAT_EQ(grid_large_render_scale(1, 1), 1);
    // 64 wanted thumbnails: 24 Mi / 64 pixels each, sqrt(393216 / 307200) × 0.98.
    EXPECT_NEAR(grid_large_render_scale(64, 4), 0.98 * std::sqrt(393216.0 / 307200.0), 1e-5);
    EXPECT_NEAR(grid_large_render_scale(33, 4), grid_large_render_scale(64, 4), 1e-6);
    const auto pages = testing::pages(3);
    const std::vector<ShownWidth> shown{{0, 260}, {1, 270}, {9, 10}};
    // 0.9 × 260 = 234 is not above 240; 0.9 × 270 = 243 is; a page outside the document stays.
    EXPECT_EQ(pages_keeping_large_renders(shown, pages, 1), (std::vector<std::uint64_t>{1, 9}));
}

TEST(GridFrame, OpenRequestsStayInsideTheDocument) {
    EXPECT_EQ(grid_open_target(7, 5), 4u);
    EXPECT_EQ(grid_open_target(2, 5), 2u);
    EXPECT_EQ(grid_open_target(2, 0), 0u);
}

}  // namespace
}  // namespace folionix::ui::canvas
