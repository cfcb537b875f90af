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

}  // namespace
}  // namespace folionix::ui::canvas
