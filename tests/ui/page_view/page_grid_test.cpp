/*
 * Checks the arithmetic behind a grid of page cards, from laying them out and scrolling to one of
 * them to turning a drag into an edit operation. The layout tests share the cell from
 * grid_cell_size(1) and derive a GridLayout from a width and a page count. The drop tests use
 * cards placed by row_of_cards; an insert index names the page to insert before, and the page
 * count stands for the end. drop_pages takes such an index and gives both the operation and the
 * selection to show afterwards. Page indices start at zero.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "ui/canvas/tools/page_grid_drop.hpp"
#include "ui/canvas/tools/page_grid_layout.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(PageGridLayout, ColumnsRowsAndCentring) {
    const ScreenPoint cell = grid_cell_size(1);
    EXPECT_EQ(cell, (ScreenPoint{190, 282}));
    struct Case {
        float width;
        std::size_t pages, columns, rows;
        float x_offset;
    };
    // Columns are the whole cells that fit, but at least one, and the offset is half of what is
    // left: 610 holds 3 × 190 = 570, leaving 20 on each side. Too narrow a grid gives a negative
    // offset, (100 - 190) / 2 = -45, so the card overhangs both sides equally. No pages means no
    // rows but still three columns.
    for (const Case& c :
         {Case{100, 3, 1, 3, -45},  // narrower than a card: still one column
          Case{610, 7, 3, 3, 20}, Case{610, 0, 3, 0, 20}, Case{1000, 5, 5, 1, 25}}) {
        SCOPED_TRACE(c.width);
        const GridLayout layout = grid_layout(c.width, c.pages, cell);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_FLOAT_EQ(layout.x_offset, c.x_offset);
    }
    const GridLayout layout = grid_layout(610, 7, cell);
    // Page 6 is column 0 of row 2, so its top is 20 + 2 × 282 = 584; its left edge is the origin's
    // x plus the offset.
    EXPECT_EQ(layout.card({0, 20}, 6), (ScreenRect{{20, 584}, {210, 866}}));
}

TEST(PageGridLayout, BuildsVisibleRowsAndOneEitherSide) {
    const GridLayout layout = grid_layout(610, 30, grid_cell_size(1));  // 10 rows of 282
    struct Case {
        float top, bottom;
        RowSpan rows;
    };
    // Spans are half-open. From 1000 to 1500 the rows 3 to 5 are visible, and one more on either
    // side gives {2, 7}. Both ends are clamped to the grid, so a view far below it yields the
    // empty span {10, 10}.
    for (const Case& c : {Case{0, 600, {0, 4}}, Case{1000, 1500, {2, 7}}, Case{2500, 3500, {7, 10}},
                          Case{9000, 9500, {10, 10}}}) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(grid_rows_to_build(layout, c.top, c.bottom), c.rows);
    }
}

// Organising from a page shows that page's card in the middle of the view; near the top the
// view stays at the grid's top.
TEST(PageGridLayout, AScrollToAPageCentresItsCard) {
    const GridLayout layout = grid_layout(640, 30, grid_cell_size(1));  // 3 columns of 190 × 282
    // Page 13 lies in row 4: its card runs from 20 + 4 × 282 = 1148 to 1430, centre 1289.
    EXPECT_FLOAT_EQ(grid_scroll_to_page(layout, 13, 600), 989);
    // The card's centre is 20 + 141 = 161, and half the view above it would be -139, which is
    // clamped to 0.
    EXPECT_FLOAT_EQ(grid_scroll_to_page(layout, 1, 600), 0);
}

TEST(PageGridLayout, ThumbnailsKeepClearOfTheBadge) {
    const ScreenRect card{{0, 0}, {190, 282}};
    const ScreenRect landscape = grid_thumbnail_rect(card, 842, 595);
    EXPECT_NEAR(landscape.width(), 158, 0.01);
    EXPECT_NEAR(landscape.min.y, 57.2, 0.1);
    const ScreenRect portrait = grid_thumbnail_rect(card, 612, 792);
    EXPECT_NEAR(portrait.width(), 130, 0.01);
    // NaN is a case of its own beside zero and negative sizes: it fails every ordered comparison,
    // so a test for "not above zero" written as <= lets it through.
    for (const float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const ScreenRect r = grid_thumbnail_rect(card, bad, bad);
        EXPECT_TRUE(std::isfinite(r.width()) && std::isfinite(r.height()));
    }
}

// Ten points a character, whatever its bytes.
float width_of(std::string_view text) {
    float w = 0;
    // Steps by the decoded length, so the two bytes of "ä" add 10 and not 20.
    for (std::size_t pos = 0; pos < text.size(); pos += base::next_utf8(text, pos).length)
        w += 10;
    return w;
}

// The current page stands out while nothing is selected; only selected pages are framed.
TEST(PageGridLayout, CardLookFollowsTheSelectionAndTheCurrentPage) {
    using B = GridCardLook::Background;
    struct Case {
        bool selected, hovered, selection_empty, current;
        GridCardLook look;
    };
    // Selection decides first. The current page is highlighted only while the selection is empty,
    // and that wins over hovering, as the last case shows.
    for (const Case& c : {Case{true, false, false, false, {B::Highlight, true}},
                          Case{false, false, true, true, {B::Highlight, false}},
                          Case{false, false, false, true, {B::None, false}},
                          Case{false, true, false, false, {B::Hover, false}},
                          Case{false, true, true, true, {B::Highlight, false}}}) {
        EXPECT_EQ(grid_card_look(c.selected, c.hovered, c.selection_empty, c.current), c.look)
            << c.selected << c.hovered << c.selection_empty << c.current;
    }
}

TEST(PageGridLayout, LabelsShortenByWholeCharacters) {
    struct Case {
        std::string label;
        float max_width;
        std::string expected;
    };
    // The ellipsis counts towards the width: "Seite ä" measures 70, so a limit of 50 leaves four
    // characters and the ellipsis. A label that fits exactly stays whole, and when not even the
    // ellipsis fits the result is empty.
    for (const Case& c : {Case{"iv", 20, "iv"}, Case{"Seite ä", 50, "Seit…"}, Case{"äöü", 25, "ä…"},
                          Case{"abc", 10, "…"}, Case{"abc", 5, ""}, Case{"abc", 0, ""}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(elide_grid_label(c.label, c.max_width, width_of), c.expected);
    }
    // A long label is cut to 160 characters first, so it always ends with the ellipsis.
    const std::string long_label = elide_grid_label(std::string(200, 'x'), 5000, width_of);
    // The 200 characters measure 2000, well within 5000, so the cut comes from the character limit
    // and not from the width. The ellipsis takes one of the 160 places.
    EXPECT_EQ(long_label, std::string(159, 'x') + "…");
}

// Cards are 100 x 150, touch each other and start at x = 0 whatever the first page is, so card i
// has its centre at x = 100 × i + 50.
std::vector<GridCell> row_of_cards(std::uint64_t first, std::size_t count) {
    std::vector<GridCell> cells;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = 100.0f * static_cast<float>(i);
        cells.push_back({first + i, {{x, 0}, {x + 100, 150}}});
    }
    return cells;
}

TEST(PageGridDrop, InsertIndexAndDropLine) {
    const std::vector<GridCell> cells = row_of_cards(4, 3);  // pages 4, 5, 6
    EXPECT_EQ(grid_insert_index({}, {0, 0}), std::nullopt);
    // The nearest card decides, and the side of its centre chooses between its own index and the
    // next. Page 5 is centred at x = 150, so 120 inserts before it and 180 after it.
    EXPECT_EQ(grid_insert_index(cells, {120, 50}), 5u);
    EXPECT_EQ(grid_insert_index(cells, {180, 50}), 6u);
    EXPECT_EQ(grid_insert_index(cells, {900, 500}), 7u);
    EXPECT_EQ(grid_insert_index(row_of_cards(0, 1), {50, 50}), 1u) << "the centre inserts after";
    // A cell whose corners are swapped is infinitely far, even with the point between them.
    std::vector<GridCell> inverted = row_of_cards(4, 3);
    inverted[1].rect.min.x = 151;
    inverted[1].rect.max.x = 149;
    // Pages 4 and 6 are both 50 away from the point, so this also fixes that a tie goes to the
    // earlier card. Page 6 would have given index 6.
    EXPECT_EQ(grid_insert_index(inverted, {150, 50}), 5u) << "the card before, right of its centre";
    // The line sits 3 inside the card's edge and stops 10 short of its top and bottom. With no
    // card to the right of index 7, the last card's right edge at 300 is used, giving 297.
    EXPECT_EQ(grid_drop_line(cells, 5), (DropLine{103, 10, 140}));
    EXPECT_EQ(grid_drop_line(cells, 7), (DropLine{297, 10, 140}));  // after the last card
}

// A copying drag shows its badge by the pointer and moves the count label clear of it.
TEST(PageGridDrop, ACopyingDragShowsItsBadge) {
    // The label normally sits 14 right of and below the pointer. With a badge only its x changes,
    // to 32, so it keeps its height.
    EXPECT_EQ(grid_drag_marks({100, 200}, false), (DragMarks{std::nullopt, {114, 214}}));
    EXPECT_EQ(grid_drag_marks({100, 200}, true), (DragMarks{ScreenPoint{112, 212}, {132, 214}}));
}

TEST(PageGridDrop, InsertPointsSitOnCardEdgesAndAfterTheLastPage) {
    const std::vector<GridCell> cells = row_of_cards(4, 3);
    const auto label = [](std::uint64_t page) { return fmt::format("p{}", page + 1); };
    // Three cards give four points here because the last card, page 6, is also the last of the 7
    // pages.
    const auto points = grid_insert_points(cells, 7, 282, true, label);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], (GridInsertPoint{4, {0, 113}, 194, "Insert a file before page p5"}));
    EXPECT_EQ(points[3], (GridInsertPoint{7, {300, 113}, 194, "Insert a file at the end"}));
    // The last page's card is not built: no point after it.
    EXPECT_EQ(grid_insert_points(cells, 10, 282, true, label).size(), 3u);
    EXPECT_TRUE(grid_insert_points(cells, 7, 282, false, label).empty());
}

TEST(PageGridDrop, DropsQueueOneOperationAndSelectWhereThePagesLand) {
    using Pages = std::vector<std::uint64_t>;
    // For a drop that changes nothing, op is empty and selection is not compared.
    struct Case {
        const char* name;
        Pages dragged;
        std::uint64_t index;
        bool copy;
        std::optional<engine::EditOp> op;
        std::set<std::uint64_t> selection;
    };
    // The target of a move counts positions after the dragged pages are taken out, so each dragged
    // page before the index lowers it by one: {2, 3} dropped at 6 goes to 4, and {2, 5} dropped at
    // 3 goes to 2. A copy removes nothing and keeps its index. Scattered pages land side by side,
    // which is why {2, 5} ends up selected as {2, 3}.
    const std::vector<Case> cases = {
        {"forward", {2, 3}, 6, false, engine::EditOp::MovePages{{2, 3}, 4}, {4, 5}},
        {"onto itself 2", {2, 3}, 2, false, std::nullopt, {}},
        {"onto itself 3", {2, 3}, 3, false, std::nullopt, {}},
        {"onto itself 4", {2, 3}, 4, false, std::nullopt, {}},
        {"scattered", {2, 5}, 3, false, engine::EditOp::MovePages{{2, 5}, 2}, {2, 3}},
        {"copy", {0, 1}, 4, true, engine::EditOp::DuplicatePages{4, {0, 1}}, {4, 5}},
        {"to the end", {0}, 9, false, engine::EditOp::MovePages{{0}, 8}, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageDrop drop = drop_pages(c.dragged, c.index, c.copy);
        // Must stop the test on a mismatch, because the code below dereferences both optionals.
        ASSERT_EQ(drop.operation.has_value(), c.op.has_value());
        if (!c.op) {
            EXPECT_EQ(drop.selection, std::nullopt);
            continue;
        }
        // Comparing kinds first keeps the std::get calls below from throwing on a different
        // alternative.
        ASSERT_EQ(drop.operation->kind(), c.op->kind());
        if (const auto* move = std::get_if<engine::EditOp::MovePages>(&drop.operation->data)) {
            const auto& want = std::get<engine::EditOp::MovePages>(c.op->data);
            EXPECT_EQ(move->pages, want.pages);
            EXPECT_EQ(move->to, want.to);
        } else {
            const auto& copy = std::get<engine::EditOp::DuplicatePages>(drop.operation->data);
            const auto& want = std::get<engine::EditOp::DuplicatePages>(c.op->data);
            EXPECT_EQ(copy.pages, want.pages);
            EXPECT_EQ(copy.to, want.to);
        }
        EXPECT_EQ(drop.selection, c.selection);
    }
}

TEST(PageGridDrop, AnUnselectedCardTravelsAlone) {
    std::set<std::uint64_t> selection{1, 2};
    std::optional<std::uint64_t> anchor = 1;
    // Dragging a card outside the selection replaces the selection and moves the anchor to that
    // card; both are changed in place.
    EXPECT_EQ(start_page_drag(5, selection, anchor), (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(selection, (std::set<std::uint64_t>{5}));
    EXPECT_EQ(anchor, 5u);
    selection = {1, 2, 7};
    // A card inside the selection takes all of it along in ascending order, and the anchor stays
    // at 5 from the drag before.
    EXPECT_EQ(start_page_drag(2, selection, anchor), (std::vector<std::uint64_t>{1, 2, 7}));
    EXPECT_EQ(anchor, 5u);
    EXPECT_EQ(dragged_pages_label(1), "1 page");
    EXPECT_EQ(dragged_pages_label(12), "12 pages");
}

}  // namespace
}  // namespace folionix::ui::canvas
